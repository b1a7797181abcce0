/*
 * Turns dictionary indexes and list rows into upper-case Windows-1252 words and keeps them sorted
 * for lookup. Both readers pass each piece through upperWord and then isWordOfLetters, since the
 * letter tests know upper case only. The Lexicon constructor filters again, sorts, removes repeats
 * and only then cuts the words into groups, whose indexes hold because the list does not change
 * afterwards. The binary search in contains relies on the same order.
 */
#include "engine/Lexicon.h"

#include <algorithm>

namespace velmo {
namespace {

// The code page's byte for a code point, or 0 when it has none (NUL is no letter anyway).
unsigned char win1252Of(char32_t cp) {
    // 0x80 to 0x9F are control characters in Unicode but mostly printable ones in the code page,
    // so they cannot pass unchanged.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    switch (cp) {
    case 0x160:
        return 0x8A;
    case 0x161:
        return 0x9A;
    case 0x152:
        return 0x8C;
    case 0x153:
        return 0x9C;
    case 0x17D:
        return 0x8E;
    case 0x17E:
        return 0x9E;
    case 0x178:
        return 0x9F;
    default:
        return 0;
    }
}

// UTF-8 text as Windows-1252; false when it is not UTF-8 or holds what the code page cannot.
bool fromUtf8(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int more = b < 0x80             ? 0
                   : (b & 0xE0) == 0xC0 ? 1
                   : (b & 0xF0) == 0xE0 ? 2
                   : (b & 0xF8) == 0xF0 ? 3
                                        : -1;
        // Also refuses a sequence cut off by the end of the text, so that the loop below reads no
        // byte past it.
        if (more < 0 || i + static_cast<std::size_t>(more) >= text.size())
            return false;
        // The mask keeps the lead byte's own bits: for Ä (C3 84), 0xC3 masked with 0x1F is 3,
        // which shifted by six bits and joined with 4 gives 0xC4.
        char32_t cp = more == 0 ? b : b & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        const unsigned char byte = win1252Of(cp);
        if (byte == 0)
            return false;
        out.push_back(static_cast<char>(byte));
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

bool isWordOfLetters(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), isLetter) &&
           std::any_of(word.begin(), word.end(), isVowelLetter);
}

} // namespace

std::vector<std::string> indexHeadwords(std::string_view index) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t start = 0; start < index.size();) {
        std::size_t end = index.find('\n', start);
        if (end == std::string_view::npos)
            end = index.size();
        const std::string_view line = index.substr(start, end - start);
        start = end + 1;
        // Without a tab, find gives npos and the whole line is the headword.
        const std::string_view headword = line.substr(0, line.find('\t'));
        if (headword.starts_with("00database") || !fromUtf8(headword, word))
            continue;
        word = upperWord(word);
        if (isWordOfLetters(word))
            words.push_back(word);
    }
    return words;
}

void addRowWords(std::string_view row, std::vector<std::string>& words) {
    // An empty row still makes one pass; the empty word it gives, like those between doubled
    // spaces, is dropped by isWordOfLetters.
    for (std::size_t start = 0; start <= row.size();) {
        std::size_t end = row.find(' ', start);
        if (end == std::string_view::npos)
            end = row.size();
        std::string word = upperWord(row.substr(start, end - start));
        if (isWordOfLetters(word))
            words.push_back(std::move(word));
        start = end + 1;
    }
}

// The result is a view into the storage behind word and must not outlive it; HINTA gives HI.
std::string_view headOf(std::string_view word) {
    std::size_t i = 0;
    while (i < word.size() && !isVowelLetter(word[i]))
        ++i;
    return i == word.size() ? std::string_view() : word.substr(0, i + 1);
}

Lexicon::Lexicon(std::vector<std::string> words) : words_(std::move(words)) {
    std::erase_if(words_, [](const std::string& w) { return !isWordOfLetters(w); });
    std::sort(words_.begin(), words_.end());
    words_.erase(std::unique(words_.begin(), words_.end()), words_.end());
    // A head is the consonants before the first vowel and that vowel, so the words of one head
    // are neighbours in byte order.
    for (std::size_t i = 0; i < words_.size(); ++i) {
        // Every word left has a vowel, so no head is empty. AALTO, AAMU, KALA give A from 0 to 2
        // and KA from 2 to 3, the end exclusive.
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
