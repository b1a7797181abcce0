#pragma once
// The words a partner is looked for among: upper-case Windows-1252 single words, sorted and without
// repeats, in runs that share their leading consonants and first vowel (their head). Pure text
// work: the word sources read the files.

#include "engine/Letters.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// Whether a word (upper case) may be a lexicon's: letters alone, a vowel among them.
bool isLexiconWord(std::string_view word);

// The words of a list row (parted by spaces), upper-case, those of letters alone.
void addRowWords(std::string_view row, std::vector<std::string>& words);

class Lexicon {
public:
    // A run of words that begin with the same leading consonants and vowel: the head.
    struct Group {
        std::string head;
        std::size_t begin, end;
    };

    Lexicon() = default;
    // Words of letters alone with a vowel are kept; the rest are dropped.
    explicit Lexicon(std::vector<std::string> words);

    const std::vector<std::string>& words() const { return words_; }
    const std::vector<Group>& groups() const { return groups_; }
    bool contains(std::string_view word) const;
    bool empty() const { return words_.empty(); }

private:
    std::vector<std::string> words_;
    std::vector<Group> groups_;
};

// The leading consonants and the first vowel of a word; empty when it has no vowel.
std::string_view headOf(std::string_view word);

} // namespace velmo
