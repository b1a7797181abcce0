#pragma once
// The words a partner is looked for among, and what the word sources tell of each: upper-case
// Windows-1252 single words, sorted and without repeats, in runs that share their leading
// consonants and first vowel (their head). Pure text work: the word sources read the files and
// judge the words.

#include "engine/Letters.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmo {

// Whether a word (upper case) may be a lexicon's: letters alone, a vowel among them, at most 255
// of them (no word anyone spoonerises is longer).
bool isLexiconWord(std::string_view word);

// The words of a list row (parted by spaces), upper-case, those of letters alone.
void addRowWords(std::string_view row, std::vector<std::string>& words);

// What an analysis tells of a word. A word it cannot tell anything of counts as a common base form
// that is no compound.
struct WordKind {
    bool inflected = false;
    // Known only as a proper name (first name, surname, place name, ...).
    bool nameOnly = false;
    bool compound = false;
    bool operator==(const WordKind&) const = default;
};

// The sources that hold a word, as bits.
enum WordSource : std::uint8_t {
    // A headword of the dictionary: a common word.
    Headword = 1,
    // A form in real use (words of web text) that the word check accepts.
    WordForm = 2,
    // A word of the user's list.
    ListWord = 4,
    // One of the genre's words: rude, bodily, slang.
    GenreWord = 8,
    // A form of a headword (KIRJOISSA of KIRJA): of a common word.
    HeadwordForm = 16,
};

struct WordFacts {
    std::uint8_t sources = 0;
    // Whether an analysis told what follows: else the word is of no known kind, base form or
    // members.
    bool analysed = false;
    WordKind kind;
    // Where a compound's second member begins (HINTALAPPU: 5); 0 for a word of one member.
    std::uint8_t member = 0;
    // A noun's case and number, as formOfReadings numbers them; 0 for none known (a verb).
    std::uint8_t form = 0;
    // The numbers of the word's base forms (lemmaNumber), equal for the forms of one word: a form
    // may be of two words (LUUTA: luu, luuta); 0 for none.
    std::uint32_t lemma = 0, otherLemma = 0;
    // Whether this word and the other are forms of one word, as far as the facts tell.
    bool sameWordAs(const WordFacts& other) const;
    bool operator==(const WordFacts&) const = default;
};

// A base form's number: the same for any case of its letters, never 0.
std::uint32_t lemmaNumber(std::string_view baseForm);

class Lexicon {
public:
    // A run of words that begin with the same leading consonants and vowel: the head.
    struct Group {
        std::string head;
        std::size_t begin, end;
    };

    Lexicon() = default;
    // Words of letters alone with a vowel are kept, each held by sources and of no known kind; the
    // rest are dropped.
    explicit Lexicon(std::vector<std::string> words, std::uint8_t sources = 0);
    // The same with what is known of each word; a word given twice is held by the sources of both,
    // its kind and base form those given first.
    explicit Lexicon(std::vector<std::pair<std::string, WordFacts>> entries);
    // Words as the cache keeps them: their bytes end to end (lengths tell where each ends), in
    // byte order without repeats, with their facts; nothing when they are not in that order.
    static std::optional<Lexicon> ofSorted(std::string text, const std::vector<std::uint8_t>& lengths,
                                           std::vector<WordFacts> facts);

    std::size_t size() const { return facts_.size(); }
    bool empty() const { return facts_.empty(); }
    std::string_view word(std::size_t i) const {
        return std::string_view(text_).substr(ends_[i], ends_[i + 1] - ends_[i]);
    }
    const WordFacts& facts(std::size_t i) const { return facts_[i]; }
    const std::vector<Group>& groups() const { return groups_; }
    // What the lexicon knows of word; nullptr when it does not hold it.
    const WordFacts* find(std::string_view word) const;
    bool contains(std::string_view word) const { return find(word) != nullptr; }
    // Every word, in order.
    std::vector<std::string> words() const;

private:
    // After the words are in place: the runs of a head and the slots to find a word by.
    void index();

    std::string text_;
    // Word i is text_ from ends_[i] to ends_[i + 1].
    std::vector<std::uint32_t> ends_ = {0};
    std::vector<WordFacts> facts_;
    std::vector<Group> groups_;
    // Open addressing: a word's index + 1 at its hash or after it, 0 for an empty slot.
    std::vector<std::uint32_t> slots_;
};

// The leading consonants and the first vowel of a word; empty when it has no vowel.
std::string_view headOf(std::string_view word);

} // namespace velmo
