/*
 * Keeps a sorted word list in compact form: the words end to end in one string, with their end
 * offsets and facts in the same order beside it. The entries constructor sorts and merges what it
 * is given, while ofSorted takes data already in order and refuses it otherwise. Both finish with
 * index(), which builds the head groups and the hash slots that find() looks in. The words must
 * not change after that, since groups and slots refer to them by index.
 */
#include "engine/Lexicon.h"

#include "platform/codepage/CodePage.h"

#include <algorithm>

namespace velmo {
namespace {

// FNV-1a in 32 bits. index() and find() must use the same hash, and lemma numbers are made from it
// too.
std::uint32_t hashOf(std::string_view word) {
    std::uint32_t h = 2166136261u;
    for (char c : word)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

} // namespace

bool isLexiconWord(std::string_view word) {
    // The limit of 255 is also the most that one of ofSorted's one-byte lengths can hold.
    return !word.empty() && word.size() <= 255 && std::all_of(word.begin(), word.end(), isLetter) &&
           std::any_of(word.begin(), word.end(), isVowelLetter);
}

void addRowWords(std::string_view row, std::vector<std::string>& words) {
    // An empty row, a space at the end or two spaces in a row give an empty piece, which
    // isLexiconWord drops.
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
    // 0 means no base form in WordFacts, so a hash that happens to be 0 becomes 1.
    return h == 0 ? 1 : h;
}

bool WordFacts::sameWordAs(const WordFacts& o) const {
    if (lemma == 0 || o.lemma == 0)
        return false;
    // otherLemma needs its own test for 0, or two words without a second base form would match on
    // it.
    return lemma == o.lemma || lemma == o.otherLemma ||
           (otherLemma != 0 && (otherLemma == o.lemma || otherLemma == o.otherLemma));
}

std::string_view headOf(std::string_view word) {
    std::size_t i = 0;
    while (i < word.size() && !isVowelLetter(word[i]))
        ++i;
    // KIRJA gives KI. The result is a view into word and lives no longer than its text.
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
    // Stable, so that of a word given twice the first one's facts stay.
    const auto byWord = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(entries.begin(), entries.end(), byWord))
        std::stable_sort(entries.begin(), entries.end(), byWord);
    facts_.reserve(entries.size());
    ends_.reserve(entries.size() + 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [word, facts] = entries[i];
        // Sorting has put repeats side by side. A word given with sources 1 and then 4 is kept
        // once with sources 5.
        if (i > 0 && entries[i - 1].first == word) {
            facts_.back().sources |= facts.sources;
            continue;
        }
        text_ += word;
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
        facts_.push_back(facts);
    }
    index();
}

std::optional<Lexicon> Lexicon::ofSorted(std::string text, const std::vector<std::uint8_t>& lengths,
                                         std::vector<WordFacts> facts) {
    if (lengths.size() != facts.size())
        return std::nullopt;
    Lexicon l;
    l.text_ = std::move(text);
    l.facts_ = std::move(facts);
    l.ends_.reserve(lengths.size() + 1);
    std::size_t at = 0;
    for (std::uint8_t n : lengths) {
        at += n;
        if (at > l.text_.size())
            return std::nullopt;
        l.ends_.push_back(static_cast<std::uint32_t>(at));
    }
    if (at != l.text_.size())
        return std::nullopt;
    // Strictly less, so that a repeat is refused as well as a wrong order: index() would otherwise
    // split a head into several groups.
    for (std::size_t i = 1; i < l.size(); ++i)
        if (!(l.word(i - 1) < l.word(i)))
            return std::nullopt;
    l.index();
    return l;
}

void Lexicon::index() {
    // A head is the consonants before the first vowel and that vowel, so the words of one head
    // are neighbours in byte order.
    for (std::size_t i = 0; i < size(); ++i) {
        const std::string_view head = headOf(word(i));
        if (groups_.empty() || groups_.back().head != head)
            groups_.push_back({std::string(head), i, i});
        groups_.back().end = i + 1;
    }
    // A power of two, so that the mask works as a remainder, and at least twice the word count, so
    // that a probe always meets an empty slot: 9 words take 32 slots.
    std::size_t slots = 16;
    while (slots < 2 * size())
        slots *= 2;
    slots_.assign(slots, 0);
    for (std::size_t i = 0; i < size(); ++i) {
        std::size_t at = hashOf(word(i)) & (slots - 1);
        while (slots_[at] != 0)
            at = (at + 1) & (slots - 1);
        slots_[at] = static_cast<std::uint32_t>(i + 1);
    }
}

std::vector<std::string> Lexicon::words() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        out.emplace_back(word(i));
    return out;
}

const WordFacts* Lexicon::find(std::string_view word) const {
    // A default-made lexicon has no slots, and the mask below would wrap round.
    if (slots_.empty())
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    // Different words can share a slot or a run of slots, so the text itself is compared. The case
    // of word is taken as it is: a lower-case word is not found.
    for (std::size_t at = hashOf(word) & mask; slots_[at] != 0; at = (at + 1) & mask)
        if (this->word(slots_[at] - 1) == word)
            return &facts_[slots_[at] - 1];
    return nullptr;
}

} // namespace velmo
