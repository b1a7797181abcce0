#pragma once
// Other ways to exchange the beginnings of two words than the program's own, as pure functions on
// upper-case Windows-1252 text; no widget involved. Each rule works on the first two words of the
// text (words are parted by single spaces); what follows the second space stays as it is. A rule
// that cannot apply (fewer than two words, or a word without a vowel) gives nothing.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmo {

// Whether a word (upper-case Windows-1252) is a word of the language.
using WordTest = std::function<bool(const std::string& word)>;

// "Kaksi kirjainta": the program's own conversion, exactly the display's text.
std::optional<std::string> twoLetterRule(const std::string& text);

// "Tarkka": onset and head vowel travel while each word keeps its vowel length, an opening
// diphthong is repaired and the rest follows the new vowel harmony (isWord, when given, decides
// for a neutral head vowel).
std::optional<std::string> carefulRule(const std::string& text, const WordTest& isWord = {});

// "Konsonantit": only the leading consonants change places; the vowels stay.
std::optional<std::string> consonantRule(const std::string& text);

// "Tavu": the leading consonants and the whole first vowel run change places.
std::optional<std::string> syllableRule(const std::string& text);

// One rule's outcome: its name, its result (nothing when it cannot apply) and, when words were
// checked, whether each word of the result is a word.
struct Suggestion {
    const char* rule;
    std::optional<std::string> result;
    std::vector<bool> words;
};

// Every rule above, in that order, on text; isWord, when given, checks each word of each result.
std::vector<Suggestion> suggestionsFor(const std::string& text, const WordTest& isWord);

} // namespace velmo
