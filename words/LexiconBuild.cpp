#include "words/LexiconBuild.h"

#include <algorithm>
#include <thread>

namespace velmo {
namespace {

struct Candidate {
    std::string word;
    std::uint8_t sources = 0;
};

// What the check makes of one candidate; false when no source may keep it.
bool judge(const Candidate& c, const GenreWords& genre, const FinnishCheck& check, WordFacts& facts) {
    facts = {};
    facts.sources = c.sources;
    // The forms of web text hold English, abbreviations and fragments too: only the check's words.
    if (!check.isWord(c.word))
        facts.sources &= ~WordForm;
    bool abbreviation = false;
    const std::vector<Reading> readings = check.readings(c.word, &abbreviation);
    if (facts.sources == 0 || abbreviation)
        return false;
    if (!readings.empty()) {
        facts.analysed = true;
        facts.kind = kindOfReadings(c.word, readings);
        const auto members = membersOfReadings(c.word, readings);
        facts.member =
            !members.empty() && members.front() < 256 ? static_cast<std::uint8_t>(members.front()) : 0;
        lemmasOfReadings(readings, facts);
    }
    if (genre.holds(c.word))
        facts.sources |= GenreWord;
    return true;
}

} // namespace

Lexicon buildLexicon(const LexiconSources& sources, const GenreWords& genre,
                     std::vector<FinnishCheck>& checks) {
    std::vector<Candidate> candidates;
    candidates.reserve(sources.headwords.size() + sources.forms.size() + genre.forms().size());
    for (const auto& w : sources.headwords)
        candidates.push_back({w, Headword});
    for (const auto& w : sources.forms)
        candidates.push_back({w, WordForm});
    for (const auto& w : genre.forms())
        candidates.push_back({w, GenreWord});
    std::erase_if(candidates, [](const Candidate& c) { return !isLexiconWord(c.word); });
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.word < b.word; });
    // One candidate a word, held by every source that gave it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (kept > 0 && candidates[kept - 1].word == candidates[i].word)
            candidates[kept - 1].sources |= candidates[i].sources;
        else if (kept++ != i)
            candidates[kept - 1] = std::move(candidates[i]);
    }
    candidates.resize(kept);

    std::vector<WordFacts> facts(candidates.size());
    std::vector<unsigned char> keep(candidates.size(), 0);
    const std::size_t threads = std::max<std::size_t>(1, checks.size());
    std::vector<std::thread> workers;
    // Interleaved, so that each thread meets words of every head and length.
    const auto work = [&](std::size_t me) {
        FinnishCheck none(nullptr);
        const FinnishCheck& check = checks.empty() ? none : checks[me];
        for (std::size_t i = me; i < candidates.size(); i += threads)
            keep[i] = judge(candidates[i], genre, check, facts[i]);
    };
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back(work, t);
    work(0);
    for (auto& w : workers)
        w.join();

    std::vector<std::pair<std::string, WordFacts>> entries;
    entries.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (keep[i])
            entries.emplace_back(std::move(candidates[i].word), facts[i]);
    return Lexicon(std::move(entries));
}

} // namespace velmo
