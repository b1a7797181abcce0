#pragma once
// Text as words: the words of the rules and of the partner search are parted by single spaces.

#include <optional>
#include <string>
#include <vector>

namespace velmo {

// The first two words of a text and what follows the second (its space included).
struct TwoWords {
    std::string first, second, after;
};
// Nothing for a text without a space.
std::optional<TwoWords> twoWordsOf(const std::string& text);

// The words of a text; nothing when a word is empty (a trailing space aside, as typing leaves it).
std::optional<std::vector<std::string>> wordsOf(const std::string& text);

} // namespace velmo
