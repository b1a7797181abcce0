#include "engine/Partners.h"

#include "engine/Words.h"
#include "platform/codepage/CodePage.h"

#include <algorithm>
#include <barrier>
#include <map>
#include <optional>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace velmo {
namespace {

// The two words of a careful result of two single words.
std::pair<std::string, std::string> resultWords(const std::string& result) {
    auto words = twoWordsOf(result);
    return words ? std::pair{std::move(words->first), std::move(words->second)}
                 : std::pair{result, std::string()};
}

// A run of candidates that share a head.
struct Run {
    const Lexicon* lexicon;
    std::size_t lexiconIndex;
    const Lexicon::Group* group;
};

bool isNameClass(const std::string& wordClass) {
    return wordClass == "etunimi" || wordClass == "sukunimi" || wordClass == "paikannimi" ||
           wordClass == "nimi";
}

// Whether the new harmony of a word's rest can change any of its vowels, so that where its first
// member ends matters: a back head maps front vowels, a front head back ones, a neutral head may
// take either.
bool harmonyCanChange(std::string_view word, char head) {
    const Harmony h = harmonyOf(head);
    for (char c : word) {
        const Harmony letter = harmonyOf(c);
        if (letter != Harmony::Neutral && letter != h)
            return true;
    }
    return false;
}

// The second result word is the word's onset and head vowel (as many times as the candidate's
// head is long, or once) followed by the candidate's rest after its head, in the word's vowel
// harmony, its first vowel maybe repaired into an opening diphthong. A key of that rest that
// neither harmony nor the repair changes: vowels of harmony as back ones, an E, O or Ö first as
// any of them.
std::uint64_t tailKey(std::size_t headLength, std::string_view rest) {
    std::uint64_t h = 1469598103934665603ull ^ headLength;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        char c = toBack(rest[i]);
        if (i == 0 && (c == 'E' || c == 'O'))
            c = '*';
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return h;
}

// How many times a word's first vowel stands at its head, and where its onset ends.
std::pair<std::size_t, std::size_t> headRun(std::string_view word) {
    std::size_t onset = 0;
    while (onset < word.size() && !isVowelLetter(word[onset]))
        ++onset;
    std::size_t end = onset;
    while (end < word.size() && word[end] == word[onset])
        ++end;
    return {onset, end - onset};
}

// The keys of the rests of the lexicons' words that begin with word's onset and head vowel, once
// or twice: a candidate's second result word can be one of them only when its rest has one of
// these keys.
std::unordered_set<std::uint64_t> secondWordKeys(const std::string& word,
                                                 const std::vector<const Lexicon*>& lexicons) {
    std::unordered_set<std::uint64_t> keys;
    const std::string_view head = headOf(word);
    for (const Lexicon* l : lexicons) {
        const auto& groups = l->groups();
        const auto g =
            std::lower_bound(groups.begin(), groups.end(), head,
                             [](const Lexicon::Group& x, std::string_view h) { return x.head < h; });
        if (g == groups.end() || g->head != head)
            continue;
        for (std::size_t i = g->begin; i < g->end; ++i) {
            const std::string_view w = l->word(i);
            const auto [onset, length] = headRun(w);
            for (std::size_t n = 1; n <= std::min<std::size_t>(length, 2); ++n)
                keys.insert(tailKey(n, w.substr(onset + n)));
        }
    }
    return keys;
}

// One thread's share of the work, with its own judge and its memory of the words it asked about:
// the careful rule asks again for the same words (a neutral head tries both harmonies), and many
// candidates give the same second word.
class Worker {
public:
    Worker(const std::string& word, const std::vector<const Lexicon*>& lexicons, const WordJudge& judge)
        : word_(word), lexicons_(lexicons), judge_(judge) {
        const auto head = headOf(word);
        onsetAndHead_ = std::string(head);
        headVowel_ = head.empty() ? '\0' : head.back();
        dictionary_.isWord = [this](const std::string& w) { return isWord(w); };
        if (judge_.readings)
            dictionary_.members = [this](const std::string& w) { return members(w); };
    }

    bool isWord(const std::string& w) { return known(w).word; }

    // The first result word takes only the candidate's head: one check stands for the whole run.
    // The head alone stands for the candidates; its own result word (the input's onset and head
    // vowel) counts as a word, so that a long head's short form is tried as for any candidate.
    bool headPasses(const Run& run) {
        Dictionary standIn = dictionary_;
        standIn.isWord = [this](const std::string& w) { return w == onsetAndHead_ || isWord(w); };
        const auto result = carefulRule(word_ + " " + run.group->head, standIn);
        return result && isWord(resultWords(*result).first);
    }

    // Whether candidate's second result word may be a word of the lexicons, by the keys of their
    // words' rests (secondWordKeys); with a word check of words they do not hold, it always may.
    bool maySecond(std::string_view candidate, const std::unordered_set<std::uint64_t>* keys) const {
        if (!keys || judge_.isWord)
            return true;
        const auto [onset, length] = headRun(candidate);
        return keys->count(tailKey(length, candidate.substr(onset + length))) > 0 ||
               (length > 1 && keys->count(tailKey(1, candidate.substr(onset + 1))) > 0);
    }

    void tryCandidate(const std::string& candidate, std::vector<Partner>& found) {
        if (candidate == word_)
            return;
        const auto result = carefulRule(word_ + " " + candidate, dictionary_);
        if (!result)
            return;
        const auto [first, second] = resultWords(*result);
        // Half a spoonerism gives the word or the partner back as it was (TUOLI BOOLI: BOOLI
        // TUULI); the same head gives the pair itself back.
        if (first == candidate || second == candidate || first == word_ || second == word_)
            return;
        // A letter alone is no word of a spoonerism, though the dictionary knows its name.
        if (first.size() < 2 || second.size() < 2)
            return;
        if (isWord(first) && isWord(second)) {
            found.emplace_back();
            found.back().word = candidate;
            found.back().result = *result;
        }
    }

    // What is known of the partner's words; false for a result that only exchanges the endings
    // of the word and the partner (PÖYDÄLLÄ HAUTA: HAUDALLA PÖYTÄ).
    bool giveFacts(Partner& p) {
        const auto [first, second] = resultWords(p.result);
        const std::string* words[2] = {&first, &second};
        for (int i = 0; i < 2; ++i) {
            const Known& k = known(*words[i]);
            p.sources[i] = k.facts.sources;
            p.inLexicon[i] = k.inLexicon;
            p.kinds[i] = k.facts.analysed || !judge_.readings
                             ? k.facts.kind
                             : kindOfReadings(*words[i], readings(*words[i]));
        }
        p.partnerSources = known(p.word).facts.sources;
        // A word in its base form, a verb or one of no known case takes any partner alike.
        constexpr std::uint8_t kBaseForm = 2; // nominative singular
        const std::uint8_t wordForm = formOf(word_);
        p.endingFits = wordForm == 0 || wordForm == kBaseForm || formOf(p.word) == wordForm;
        // For variety alone: not worth an analysis of its own.
        p.partnerLemma = known(p.word).facts.lemma;
        const WordFacts x = forms(first), y = forms(second);
        return x.lemma == 0 || y.lemma == 0 || !x.sameWordAs(forms(p.word)) || !y.sameWordAs(forms(word_));
    }

private:
    // A word as the lexicons hold it (their sources, the analysis of the first that made one),
    // else as the judge's word check takes it.
    struct Known {
        bool word = false;
        bool inLexicon = false;
        WordFacts facts;
    };

    const Known& known(const std::string& w) {
        auto [at, fresh] = known_.try_emplace(w);
        if (fresh) {
            Known& k = at->second;
            for (const Lexicon* l : lexicons_)
                if (const WordFacts* f = l->find(w)) {
                    k.inLexicon = true;
                    const std::uint8_t sources = k.facts.sources | f->sources;
                    if (!k.facts.analysed)
                        k.facts = *f;
                    k.facts.sources = sources;
                }
            k.word = k.inLexicon || (judge_.isWord && judge_.isWord(w));
        }
        return at->second;
    }

    // A word's case and number, from the lexicons or the readings.
    std::uint8_t formOf(const std::string& w) {
        const Known& k = known(w);
        if (k.facts.analysed || !judge_.readings)
            return k.facts.form;
        return formOfReadings(readings(w));
    }

    // The word's base forms, from the lexicons or the readings.
    WordFacts forms(const std::string& w) {
        WordFacts f = known(w).facts;
        if (!f.analysed && judge_.readings)
            lemmasOfReadings(readings(w), f);
        return f;
    }

    const std::vector<Reading>& readings(const std::string& w) {
        auto [at, fresh] = readings_.try_emplace(w);
        if (fresh)
            at->second = judge_.readings(w);
        return at->second;
    }

    // A candidate's members matter only where a later member holds vowels that the new harmony
    // would change. A word the lexicons have analysed tells its own; any other is taken for a
    // compound of that kind only when it ends in such a word of the lexicons, so that most
    // candidates need no analysis.
    std::vector<std::size_t> members(const std::string& w) {
        if (const Known& k = known(w); k.facts.analysed)
            return k.facts.member > 0 ? std::vector<std::size_t>{k.facts.member} : std::vector<std::size_t>{};
        if (w == word_)
            return membersOfReadings(w, readings(w));
        for (std::size_t k = 3; k + 3 <= w.size(); ++k) {
            const std::string_view rest = std::string_view(w).substr(k);
            if (!harmonyCanChange(rest, headVowel_))
                break;
            for (const Lexicon* l : lexicons_)
                if (l->contains(rest))
                    return membersOfReadings(w, readings(w));
        }
        return {};
    }

    const std::string& word_;
    const std::vector<const Lexicon*>& lexicons_;
    const WordJudge& judge_;
    std::string onsetAndHead_;
    char headVowel_ = '\0';
    Dictionary dictionary_;
    std::unordered_map<std::string, Known> known_;
    std::unordered_map<std::string, std::vector<Reading>> readings_;
};

bool ofUsualLength(const std::string& word) {
    return word.size() >= 5 && word.size() <= 10;
}

int countOf(bool a, bool b) {
    return static_cast<int>(a) + static_cast<int>(b);
}

// Within a tier of Apt: an inflected word's ending, the list's words, common words, base forms,
// names, compounds, usual lengths.
auto qualityKey(const Partner& p) {
    const auto [first, second] = resultWords(p.result);
    const int inList =
        countOf(p.sources[0] & ListWord, p.sources[1] & ListWord) + ((p.partnerSources & ListWord) != 0);
    const auto common = [](std::uint8_t s) { return (s & (Headword | HeadwordForm)) != 0; };
    return std::make_tuple(!p.endingFits, -inList,
                           -countOf(common(p.sources[0]), common(p.sources[1])) - common(p.partnerSources),
                           countOf(p.kinds[0].inflected, p.kinds[1].inflected),
                           countOf(p.kinds[0].nameOnly, p.kinds[1].nameOnly),
                           countOf(p.kinds[0].compound, p.kinds[1].compound),
                           countOf(!ofUsualLength(first), !ofUsualLength(second)));
}

// Apt's tiers: the genre's words, then results in real use, then those of the word check alone.
int tierOf(const Partner& p) {
    return (p.genre() ? 0 : 2) + (p.inLexicon[0] && p.inLexicon[1] ? 0 : 1);
}

int letterRank(char c) {
    switch (static_cast<unsigned char>(c)) {
    case 0xC5: // Å
        return 'Z' + 1;
    case 0xC4: // Ä
        return 'Z' + 2;
    case 0xD6: // Ö
        return 'Z' + 3;
    default:
        return static_cast<unsigned char>(c) < 'A' || static_cast<unsigned char>(c) > 'Z'
                   ? 0x100 + static_cast<unsigned char>(c)
                   : static_cast<unsigned char>(c);
    }
}

void sortApt(std::vector<Partner>& partners) {
    struct Ranked {
        int tier;
        decltype(qualityKey(partners.front())) quality;
        std::string first;
        std::size_t at;
        std::size_t round = 0;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(partners.size());
    for (std::size_t i = 0; i < partners.size(); ++i)
        ranked.push_back(
            {tierOf(partners[i]), qualityKey(partners[i]), resultWords(partners[i].result).first, i});
    std::sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
        return std::tie(a.tier, a.quality, partners[a.at].word) <
               std::tie(b.tier, b.quality, partners[b.at].word);
    });
    // Variety: the best of each first result word, then the second best of each, and so on; within
    // one first word, the forms of one partner (HASSU, HASSUA, HASSUJA) after the others.
    std::unordered_map<std::string, std::vector<std::size_t>> groups;
    std::unordered_map<std::string, std::size_t> formsSeen;
    std::vector<std::size_t> formRound(ranked.size());
    for (std::size_t r = 0; r < ranked.size(); ++r) {
        const Partner& p = partners[ranked[r].at];
        const std::string group = std::to_string(ranked[r].tier) + " " + ranked[r].first;
        const std::string form =
            group + " " + (p.partnerLemma != 0 ? std::to_string(p.partnerLemma) : "=" + p.word);
        formRound[r] = formsSeen[form]++;
        groups[group].push_back(r);
    }
    for (auto& [group, members] : groups) {
        std::stable_sort(members.begin(), members.end(),
                         [&](std::size_t a, std::size_t b) { return formRound[a] < formRound[b]; });
        for (std::size_t k = 0; k < members.size(); ++k)
            ranked[members[k]].round = k;
    }
    std::vector<std::size_t> order(ranked.size());
    for (std::size_t r = 0; r < order.size(); ++r)
        order[r] = r;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(ranked[a].tier, ranked[a].round) < std::tie(ranked[b].tier, ranked[b].round);
    });
    std::vector<Partner> sorted;
    sorted.reserve(partners.size());
    for (std::size_t r : order)
        sorted.push_back(std::move(partners[ranked[r].at]));
    partners = std::move(sorted);
}

} // namespace

WordKind kindOfReadings(const std::string& word, const std::vector<Reading>& readings) {
    WordKind kind;
    if (readings.empty())
        return kind;
    auto members = [](const Reading& r) { return std::count(r.structure.begin(), r.structure.end(), '='); };
    kind.inflected = std::none_of(readings.begin(), readings.end(),
                                  [&](const Reading& r) { return plat::win1252::upper(r.baseForm) == word; });
    kind.nameOnly = nameOnlyOfReadings(readings);
    kind.compound =
        std::none_of(readings.begin(), readings.end(), [&](const Reading& r) { return members(r) <= 1; });
    return kind;
}

bool nameOnlyOfReadings(const std::vector<Reading>& readings) {
    return !readings.empty() && std::all_of(readings.begin(), readings.end(),
                                            [](const Reading& r) { return isNameClass(r.wordClass); });
}

void lemmasOfReadings(const std::vector<Reading>& readings, WordFacts& facts) {
    facts.lemma = facts.otherLemma = 0;
    for (bool names : {false, true})
        for (const auto& r : readings) {
            if (isNameClass(r.wordClass) != names)
                continue;
            const std::uint32_t n = lemmaNumber(r.baseForm);
            if (facts.lemma == 0)
                facts.lemma = n;
            else if (facts.otherLemma == 0 && n != facts.lemma)
                facts.otherLemma = n;
        }
}

std::uint8_t formOfReadings(const std::vector<Reading>& readings) {
    static constexpr std::string_view kCases[] = {"nimento",    "omanto",     "osanto",      "olento",
                                                  "tulento",    "sisaolento", "sisaeronto",  "sisatulento",
                                                  "ulkoolento", "ulkoeronto", "ulkotulento", "vajanto",
                                                  "seuranto",   "keinonto",   "kerrontosti", "kohdanto"};
    const Reading* reading = nullptr;
    for (const auto& r : readings)
        if (!reading || (isNameClass(reading->wordClass) && !isNameClass(r.wordClass)))
            reading = &r;
    if (!reading || reading->inflection.empty())
        return 0;
    const std::string_view inflection = reading->inflection;
    const std::string_view name = inflection.substr(0, inflection.find(' '));
    for (std::size_t i = 0; i < std::size(kCases); ++i)
        if (kCases[i] == name)
            return static_cast<std::uint8_t>(2 * (i + 1) + inflection.ends_with("plural"));
    return 0;
}

std::vector<std::size_t> membersOfReadings(const std::string& word, const std::vector<Reading>& readings) {
    if (readings.empty())
        return {};
    const Reading* reading = &readings.front();
    for (const auto& r : readings)
        if (!isNameClass(r.wordClass)) {
            reading = &r;
            break;
        }
    std::vector<std::size_t> members;
    std::size_t letters = 0;
    for (char c : reading->structure) {
        if (c != '=')
            ++letters;
        else if (letters > 0)
            members.push_back(letters);
    }
    if (letters != word.size())
        return {};
    return members;
}

PartnerWordProblem partnerWordProblem(const std::string& word) {
    if (word.empty())
        return PartnerWordProblem::Missing;
    if (word.find(' ') != std::string::npos)
        return PartnerWordProblem::NotOneWord;
    if (!std::all_of(word.begin(), word.end(), isLetter))
        return PartnerWordProblem::NotLetters;
    if (headOf(word).empty())
        return PartnerWordProblem::NoVowel;
    return PartnerWordProblem::None;
}

std::vector<Partner> findPartners(const std::string& word, const std::vector<const Lexicon*>& lexicons,
                                  const WordJudgeMaker& makeJudge, unsigned workers,
                                  const std::atomic<bool>* cancelled) {
    if (partnerWordProblem(word) != PartnerWordProblem::None)
        return {};
    std::vector<WordJudge> judges;
    for (unsigned t = 0; t < std::max(1u, workers); ++t)
        judges.push_back(makeJudge());
    return findPartners(word, lexicons, judges, cancelled);
}

std::vector<Partner> findPartners(const std::string& word, const std::vector<const Lexicon*>& lexicons,
                                  const std::vector<WordJudge>& judges, const std::atomic<bool>* cancelled) {
    if (partnerWordProblem(word) != PartnerWordProblem::None || judges.empty())
        return {};
    const auto workers = static_cast<unsigned>(judges.size());
    std::vector<Run> runs;
    for (std::size_t l = 0; l < lexicons.size(); ++l)
        for (const auto& g : lexicons[l]->groups())
            runs.push_back({lexicons[l], l, &g});
    // One byte per run, so that threads write their own elements without sharing a word.
    std::vector<unsigned char> passes(runs.size(), 0);
    std::vector<std::vector<Partner>> found(workers);
    std::barrier headsDone(static_cast<std::ptrdiff_t>(workers));
    const std::unordered_set<std::uint64_t> keys =
        judges.front().isWord ? std::unordered_set<std::uint64_t>{} : secondWordKeys(word, lexicons);
    auto stop = [&] { return cancelled && cancelled->load(std::memory_order_relaxed); };

    auto work = [&](unsigned me) {
        Worker worker(word, lexicons, judges[me]);
        for (std::size_t r = me; r < runs.size() && !stop(); r += workers)
            passes[r] = worker.headPasses(runs[r]);
        headsDone.arrive_and_wait();
        // The candidates of the passing runs, dealt out one by one: runs differ much in size.
        std::size_t k = 0;
        for (std::size_t r = 0; r < runs.size() && !stop(); ++r) {
            if (!passes[r])
                continue;
            const Run& run = runs[r];
            for (std::size_t i = run.group->begin; i < run.group->end; ++i, ++k) {
                if (k % workers != me)
                    continue;
                const std::string_view candidate = run.lexicon->word(i);
                if (!worker.maySecond(candidate, &keys))
                    continue;
                bool earlier = false;
                for (std::size_t l = 0; l < run.lexiconIndex && !earlier; ++l)
                    earlier = lexicons[l]->contains(candidate);
                if (!earlier)
                    worker.tryCandidate(std::string(candidate), found[me]);
                if (stop())
                    break;
            }
        }
        std::erase_if(found[me], [&](Partner& p) { return !stop() && !worker.giveFacts(p); });
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < workers; ++t)
        threads.emplace_back(work, t);
    work(0);
    for (auto& t : threads)
        t.join();

    std::vector<Partner> all;
    for (auto& part : found)
        std::move(part.begin(), part.end(), std::back_inserter(all));
    return all;
}

bool PartnerFilter::passes(const Partner& p) const {
    if (clean && (p.genre() || (p.partnerSources & GenreWord)))
        return false;
    if (baseFormsOnly && (p.kinds[0].inflected || p.kinds[1].inflected))
        return false;
    if (noNames && (p.kinds[0].nameOnly || p.kinds[1].nameOnly))
        return false;
    return p.word.starts_with(prefix);
}

bool alphabeticallyBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return letterRank(x) < letterRank(y); });
}

void arrangePartners(std::vector<Partner>& partners, PartnerOrder order, const PartnerFilter& filter) {
    std::erase_if(partners, [&](const Partner& p) { return !filter.passes(p); });
    sortApt(partners);
    if (order == PartnerOrder::Shortest)
        std::stable_sort(partners.begin(), partners.end(), [](const Partner& a, const Partner& b) {
            return a.result.size() < b.result.size();
        });
    else if (order == PartnerOrder::Alphabetical)
        std::stable_sort(partners.begin(), partners.end(), [](const Partner& a, const Partner& b) {
            return alphabeticallyBefore(a.word, b.word);
        });
}

} // namespace velmo
