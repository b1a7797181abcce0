#include "engine/Lexicon.h"

#include "platform/codepage/CodePage.h"

#include <algorithm>

namespace velmo {

bool isLexiconWord(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), isLetter) &&
           std::any_of(word.begin(), word.end(), isVowelLetter);
}

void addRowWords(std::string_view row, std::vector<std::string>& words) {
    for (std::size_t start = 0; start <= row.size();) {
        std::size_t end = row.find(' ', start);
        if (end == std::string_view::npos)
            end = row.size();
        std::string word = plat::win1252::upper(row.substr(start, end - start));
        if (isLexiconWord(word))
            words.push_back(std::move(word));
        start = end + 1;
    }
}

std::string_view headOf(std::string_view word) {
    std::size_t i = 0;
    while (i < word.size() && !isVowelLetter(word[i]))
        ++i;
    return i == word.size() ? std::string_view() : word.substr(0, i + 1);
}

Lexicon::Lexicon(std::vector<std::string> words) : words_(std::move(words)) {
    std::erase_if(words_, [](const std::string& w) { return !isLexiconWord(w); });
    std::sort(words_.begin(), words_.end());
    words_.erase(std::unique(words_.begin(), words_.end()), words_.end());
    // A head is the consonants before the first vowel and that vowel, so the words of one head
    // are neighbours in byte order.
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const std::string_view head = headOf(words_[i]);
        if (groups_.empty() || groups_.back().head != head)
            groups_.push_back({std::string(head), i, i});
        groups_.back().end = i + 1;
    }
}

bool Lexicon::contains(std::string_view word) const {
    return std::binary_search(words_.begin(), words_.end(), word, std::less<>());
}

} // namespace velmo
