#include "words/LexiconBuild.h"

#include <algorithm>
#include <thread>
#include <unordered_set>

namespace velmo {
namespace {

struct Candidate {
    std::string word;
    // The sources that hold it as it is, and those that hold it only when the check takes it:
    // the forms of web text (English, abbreviations and fragments among them) and the forms made
    // of a genre's stem and an ending.
    std::uint8_t sources = 0, checkedSources = 0;
};

// The endings of the forms people use most, nouns' and verbs' alike (Ä, Ö and Y as \xC4, \xD6
// and Y): a stem of the genre's list with each, where the check takes it, is a form of the genre
// that no list happens to hold (KULLIIN, PIERUJA, KAKKAAN).
constexpr const char* kEndings[] = {
    "",     "N",       "T",         "A",       "\xC4",      "TA",      "T\xC4",  "NA",      "N\xC4",
    "KSI",  "SSA",     "SS\xC4",    "STA",     "ST\xC4",    "LLA",     "LL\xC4", "LTA",     "LT\xC4",
    "LLE",  "IIN",     "EEN",       "AAN",     "\xC4\xC4N", "OON",     "UUN",    "YYN",     "HIN",
    "HUN",  "SEEN",    "JA",        "J\xC4",   "IA",        "I\xC4",   "JEN",    "IEN",     "ILLE",
    "ILLA", "ILL\xC4", "ILTA",      "ILT\xC4", "ISSA",      "ISS\xC4", "ISTA",   "IST\xC4", "IHIN",
    "INA",  "IN\xC4",  "IKSI",      "IN",      "NI",        "SI",      "NSA",    "NS\xC4",  "MME",
    "NNE",  "KIN",     "KO",        "K\xD6",   "TTE",       "VAT",     "V\xC4T", "IVAT",    "IV\xC4T",
    "ISI",  "KAA",     "K\xC4\xC4", "NUT",     "NYT",       "NEET",    "TTIIN",  "TAAN",    "T\xC4\xC4N",
    "VA",   "V\xC4",   "JAT",       "J\xC4T",  "MINEN",
};

// What the check makes of one candidate; false when no source may keep it.
bool judge(const Candidate& c, const GenreWords& genre, const FinnishCheck& check, WordFacts& facts) {
    facts = {};
    facts.sources = c.sources;
    if (check.isWord(c.word))
        facts.sources |= c.checkedSources;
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
        facts.form = formOfReadings(readings);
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
        candidates.push_back({w, 0, WordForm});
    for (const auto& w : genre.forms())
        candidates.push_back({w, GenreWord});
    for (const auto& base : genre.bases())
        for (const char* ending : kEndings)
            if (const std::string w = base + ending; genre.holds(w))
                candidates.push_back({w, 0, GenreWord});
    std::erase_if(candidates, [](const Candidate& c) { return !isLexiconWord(c.word); });
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.word < b.word; });
    // One candidate a word, held by every source that gave it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (kept > 0 && candidates[kept - 1].word == candidates[i].word) {
            candidates[kept - 1].sources |= candidates[i].sources;
            candidates[kept - 1].checkedSources |= candidates[i].checkedSources;
        } else if (kept++ != i)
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

    // The base forms of the headwords: a form of one is a form of a common word.
    std::unordered_set<std::uint32_t> common;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (keep[i] && (facts[i].sources & Headword)) {
            common.insert(lemmaNumber(candidates[i].word));
            for (std::uint32_t n : {facts[i].lemma, facts[i].otherLemma})
                if (n != 0)
                    common.insert(n);
        }
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (keep[i] && ((facts[i].lemma != 0 && common.count(facts[i].lemma)) ||
                        (facts[i].otherLemma != 0 && common.count(facts[i].otherLemma))))
            facts[i].sources |= HeadwordForm;
    std::vector<std::pair<std::string, WordFacts>> entries;
    entries.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (keep[i])
            entries.emplace_back(std::move(candidates[i].word), facts[i]);
    return Lexicon(std::move(entries));
}

} // namespace velmo
