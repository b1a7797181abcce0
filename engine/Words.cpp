/*
 * Cuts text at spaces by position alone, without looking at the letters. twoWordsOf keeps empty
 * pieces, while wordsOf refuses them.
 */
#include "engine/Words.h"

namespace velmo {

std::optional<TwoWords> twoWordsOf(const std::string& text) {
    const auto space = text.find(' ');
    if (space == std::string::npos)
        return std::nullopt;
    const auto next = text.find(' ', space + 1);
    TwoWords w;
    w.first = text.substr(0, space);
    w.second = text.substr(space + 1, next == std::string::npos ? std::string::npos : next - space - 1);
    // In "AB CD EF" space is 2 and next is 5, so second has 5 - 2 - 1 = 2 characters and after is
    // " EF".
    if (next != std::string::npos)
        w.after = text.substr(next);
    return w;
}

std::optional<std::vector<std::string>> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(' ', start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Only one empty piece is dropped, so two trailing spaces still give nothing. The size test
    // leaves empty text as one empty word, refused below.
    if (words.size() > 1 && words.back().empty())
        words.pop_back();
    for (const auto& w : words)
        if (w.empty())
            return std::nullopt;
    return words;
}

} // namespace velmo
