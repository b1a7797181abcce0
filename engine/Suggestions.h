#pragma once
// Other ways to exchange the beginnings of two words than the program's own, as pure functions on
// upper-case Windows-1252 text; no widget involved. Each rule works on the first two words of the
// text (words are parted by single spaces); what follows the second space stays as it is. A rule
// that cannot apply (fewer than two words, or a word without a vowel) gives nothing.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmo {

// Whether a word (upper-case Windows-1252) is a word of the language.
using WordTest = std::function<bool(const std::string& word)>;

// What the rules may ask of a dictionary; any part may be left empty.
struct Dictionary {
    WordTest isWord;
    // Where the later members of a compound begin (offsets into word, ascending): {5} for
    // HINTALAPPU; empty for a word of one member or an unknown one.
    std::function<std::vector<std::size_t>(const std::string& word)> members;
    // Whether a word that isWord accepts is a word only as a proper name (HILMA).
    WordTest isNameOnly;
    // Whether a word that isWord accepts is one of the genre's words (rude, bodily, slang).
    WordTest isGenre;
};

// "Kaksi kirjainta": the program's own conversion, exactly the display's text.
std::optional<std::string> twoLetterRule(const std::string& text);

// "Tarkka": onset and head vowel travel while each word keeps its vowel length, an opening
// diphthong is repaired and the rest of the first member of each word follows the new vowel
// harmony. The dictionary, when given, decides for a neutral head vowel, and for a long head vowel
// whose kept length gives no word where its second half kept as a letter of its own gives words.
std::optional<std::string> carefulRule(const std::string& text, const Dictionary& dictionary);
std::optional<std::string> carefulRule(const std::string& text, const WordTest& isWord = {});

// "Konsonantit": only the leading consonants change places; the vowels stay.
std::optional<std::string> consonantRule(const std::string& text);

// "Tavu": the leading consonants and the whole first vowel run change places; the rest follows the
// new vowel harmony as in "Tarkka".
std::optional<std::string> syllableRule(const std::string& text, const Dictionary& dictionary = {});

// How a word of a result fared in the word check: no word, a word, a proper name only, one of
// the genre's words.
enum class WordMark { No, Yes, Name, Genre };

// The rules above, in their order.
enum class Rule { TwoLetters, Careful, Consonants, Syllable };

// One rule's outcome: the rule and the words it was applied to, its result (nothing when it cannot
// apply) and, when words were checked, each word of the result.
struct Suggestion {
    Rule rule = Rule::TwoLetters;
    // On the phrase's first and last word that are no function words, not its first two.
    bool outerWords = false;
    std::optional<std::string> result;
    std::vector<WordMark> words;
};

// Every rule above, in that order, on text. A single compound word is taken as the pair of its
// first member and the rest (HINTALAPPU as HINTA LAPPU). A phrase of three or more words adds the
// rules on its first and last word, short function words left out of the exchange (ANTTI JA
// HILMA: HINTTI JA ALMA). The dictionary's word check, when given, marks each word of each result.
std::vector<Suggestion> suggestionsFor(const std::string& text, const Dictionary& dictionary);
std::vector<Suggestion> suggestionsFor(const std::string& text, const WordTest& isWord);

// Whether every word of a checked result passed the check, as a name or not.
bool allWords(const Suggestion& suggestion);

} // namespace velmo
