#include "engine/Lexicon.h"

#include "platform/codepage/CodePage.h"

#include <algorithm>

namespace velmo {
namespace {

std::uint32_t hashOf(std::string_view word) {
    std::uint32_t h = 2166136261u;
    for (char c : word)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

} // namespace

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

std::uint32_t lemmaNumber(std::string_view baseForm) {
    const std::uint32_t h = hashOf(plat::win1252::upper(baseForm));
    return h == 0 ? 1 : h;
}

std::string_view headOf(std::string_view word) {
    std::size_t i = 0;
    while (i < word.size() && !isVowelLetter(word[i]))
        ++i;
    return i == word.size() ? std::string_view() : word.substr(0, i + 1);
}

Lexicon::Lexicon(std::vector<std::string> words, std::uint8_t sources) {
    std::vector<std::pair<std::string, WordFacts>> entries;
    entries.reserve(words.size());
    WordFacts facts;
    facts.sources = sources;
    for (auto& w : words)
        entries.emplace_back(std::move(w), facts);
    *this = Lexicon(std::move(entries));
}

Lexicon::Lexicon(std::vector<std::pair<std::string, WordFacts>> entries) {
    std::erase_if(entries, [](const auto& e) { return !isLexiconWord(e.first); });
    // Stable, so that of a word given twice the first one's facts stay; a lexicon read back from
    // the cache comes sorted.
    const auto byWord = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(entries.begin(), entries.end(), byWord))
        std::stable_sort(entries.begin(), entries.end(), byWord);
    words_.reserve(entries.size());
    facts_.reserve(entries.size());
    for (auto& [word, facts] : entries) {
        if (!words_.empty() && words_.back() == word) {
            facts_.back().sources |= facts.sources;
            continue;
        }
        words_.push_back(std::move(word));
        facts_.push_back(facts);
    }
    // A head is the consonants before the first vowel and that vowel, so the words of one head
    // are neighbours in byte order.
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const std::string_view head = headOf(words_[i]);
        if (groups_.empty() || groups_.back().head != head)
            groups_.push_back({std::string(head), i, i});
        groups_.back().end = i + 1;
    }
    std::size_t slots = 16;
    while (slots < 2 * words_.size())
        slots *= 2;
    slots_.assign(slots, 0);
    for (std::size_t i = 0; i < words_.size(); ++i) {
        std::size_t at = hashOf(words_[i]) & (slots - 1);
        while (slots_[at] != 0)
            at = (at + 1) & (slots - 1);
        slots_[at] = static_cast<std::uint32_t>(i + 1);
    }
}

const WordFacts* Lexicon::find(std::string_view word) const {
    if (slots_.empty())
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hashOf(word) & mask; slots_[at] != 0; at = (at + 1) & mask)
        if (words_[slots_[at] - 1] == word)
            return &facts_[slots_[at] - 1];
    return nullptr;
}

} // namespace velmo
