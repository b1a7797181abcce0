#include "engine/Partners.h"

#include "engine/Words.h"
#include "platform/codepage/CodePage.h"

#include <algorithm>
#include <barrier>
#include <thread>
#include <tuple>
#include <unordered_map>

namespace velmo {
namespace {

// The two words of a careful result of two single words.
std::pair<std::string, std::string> resultWords(const std::string& result) {
    auto words = twoWordsOf(result);
    return words ? std::pair{std::move(words->first), std::move(words->second)}
                 : std::pair{result, std::string()};
}

bool ofUsualLength(const std::string& word) {
    return word.size() >= 5 && word.size() <= 10;
}

auto rankKey(const Partner& p) {
    const auto [first, second] = resultWords(p.result);
    return std::make_tuple(p.kinds[0].inflected + p.kinds[1].inflected,
                           p.kinds[0].nameOnly + p.kinds[1].nameOnly,
                           p.kinds[0].compound + p.kinds[1].compound,
                           !ofUsualLength(first) + !ofUsualLength(second), -p.inList, -p.listed, p.word);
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

    bool isWord(const std::string& w) {
        auto [at, fresh] = checked_.try_emplace(w, false);
        if (fresh)
            at->second = judge_.isWord(w);
        return at->second;
    }

    // The first result word takes only the candidate's head: one check stands for the whole run.
    // The head alone stands for the candidates; its own result word (the input's onset and head
    // vowel) counts as a word, so that a long head's short form is tried as for any candidate.
    bool headPasses(const Run& run) {
        Dictionary standIn = dictionary_;
        standIn.isWord = [this](const std::string& w) { return w == onsetAndHead_ || isWord(w); };
        const auto result = carefulRule(word_ + " " + run.group->head, standIn);
        return result && isWord(resultWords(*result).first);
    }

    void tryCandidate(const std::string& candidate, std::vector<Partner>& found) {
        if (candidate == word_)
            return;
        const auto result = carefulRule(word_ + " " + candidate, dictionary_);
        if (!result)
            return;
        const auto [first, second] = resultWords(*result);
        // A pair that only gives itself back (the same head) finds nothing.
        if ((first == word_ && second == candidate) || (first == candidate && second == word_))
            return;
        // A letter alone is no word of a spoonerism, though the dictionary knows its name.
        if (first.size() < 2 || second.size() < 2)
            return;
        if (isWord(first) && isWord(second))
            found.push_back({candidate, *result, {}, 0, listed(first) + listed(second)});
    }

    void giveKinds(Partner& p) {
        if (!judge_.readings)
            return;
        const auto [first, second] = resultWords(p.result);
        p.kinds[0] = kindOfReadings(first, readings(first));
        p.kinds[1] = kindOfReadings(second, readings(second));
    }

private:
    int listed(const std::string& w) const {
        return std::any_of(lexicons_.begin(), lexicons_.end(),
                           [&](const Lexicon* l) { return l->contains(w); });
    }

    const std::vector<Reading>& readings(const std::string& w) {
        auto [at, fresh] = readings_.try_emplace(w);
        if (fresh)
            at->second = judge_.readings(w);
        return at->second;
    }

    // A candidate's members matter only where a later member holds vowels that the new harmony
    // would change; a candidate is taken for a compound of that kind only when it ends in such a
    // word of the lexicons, so that most candidates need no analysis.
    std::vector<std::size_t> members(const std::string& w) {
        if (w == word_)
            return membersOfReadings(w, readings(w));
        for (std::size_t k = 3; k + 4 <= w.size(); ++k) {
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
    std::unordered_map<std::string, bool> checked_;
    std::unordered_map<std::string, std::vector<Reading>> readings_;
};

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
                const std::string& candidate = run.lexicon->words()[i];
                bool earlier = false;
                for (std::size_t l = 0; l < run.lexiconIndex && !earlier; ++l)
                    earlier = lexicons[l]->contains(candidate);
                if (!earlier)
                    worker.tryCandidate(candidate, found[me]);
                if (stop())
                    break;
            }
        }
        for (Partner& p : found[me]) {
            if (stop())
                break;
            worker.giveKinds(p);
        }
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

void rankPartners(std::vector<Partner>& partners, const Lexicon* userWords) {
    for (Partner& p : partners) {
        const auto [first, second] = resultWords(p.result);
        p.inList =
            userWords ? userWords->contains(p.word) + userWords->contains(first) + userWords->contains(second)
                      : 0;
    }
    std::sort(partners.begin(), partners.end(),
              [](const Partner& a, const Partner& b) { return rankKey(a) < rankKey(b); });
}

} // namespace velmo
