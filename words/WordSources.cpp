/*
 * Gathers the word sources into one judged lexicon and builds the word checks that searches and
 * rules use. loadPartnerWords() looks for a cached lexicon under a key that describes what the
 * lexicon is made from, and only on a miss reads the sources, has buildLexicon() judge them and
 * writes the cache. The judges wrap a Voikko in closures that share it, some with a memory of
 * recent answers, and dictionaryOf() turns such a judge into the rules' Dictionary. Neither those
 * closures nor their memories take a lock, so each judge belongs to one thread.
 */
#include "words/WordSources.h"

#include "formats/DictionaryIndex.h"
#include "formats/LexiconCache.h"
#include "formats/WordForms.h"
#include "platform/base/Exception.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/FileInfo.h"
#include "platform/speller/Speller.h"
#include "words/FinnishCheck.h"
#include "words/LexiconBuild.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>
#include <unordered_map>

namespace velmo {

extern const char kGenreWordsText[];
extern const std::size_t kGenreWordsText_SIZE;

const char* const DictionaryIndexPath = "/usr/share/dictd/freedict-fin-eng.index";

namespace {

// Raised whenever what the lexicon holds of a word, or how it is made or judged, changes: another
// program's lexicon is no cache of this one's.
constexpr const char* kLexiconFormat = "sanasto 4";

// Readings of the class "lyhenne" (abbreviation) are left out, so a word known only as an
// abbreviation comes back with no readings.
std::vector<Reading> readingsOf(std::vector<plat::WordAnalysis> analyses) {
    std::vector<Reading> readings;
    for (auto& a : analyses)
        if (a.wordClass != "lyhenne")
            readings.push_back({std::move(a.baseForm), std::move(a.wordClass), std::move(a.structure),
                                std::move(a.inflection)});
    return readings;
}

// A file as its key knows it: a package's upgrade gives its files new sizes and times.
std::string identityOf(const std::string& path) {
    return path + " " + plat::fileIdentity(path) + "\n";
}

// The key is text that changes with whatever the lexicon depends on. The checked flag is part of
// it so that a lexicon made without Voikko is not taken once Voikko is there.
std::string cacheKey(const WordSourcePaths& paths, bool checked) {
    std::string key =
        std::string(kLexiconFormat) + "\n" + identityOf(paths.dictionaryIndex) + identityOf(paths.wordForms);
    // What Voikko makes of the words: its library and its Finnish dictionary.
    key += checked ? "voikko\n" : "ei voikkoa\n";
    for (const char* file :
         {"/usr/lib/x86_64-linux-gnu/libvoikko.so.1", "/usr/lib/voikko/5/mor-standard/mor.vfst",
          "/usr/share/voikko/5/mor-standard/mor.vfst"})
        key += identityOf(file);
    // Voikko also looks for dictionaries under this variable, so another value can mean other
    // judgements.
    if (const char* voikkoPath = std::getenv("VOIKKO_DICTIONARY_PATH"))
        key += std::string("VOIKKO_DICTIONARY_PATH ") + voikkoPath + "\n";
    key += std::string(kGenreWordsText, kGenreWordsText_SIZE);
    // A program built anew may make its lexicon otherwise, though it forgot to raise the format.
    key += identityOf("/proc/self/exe");
    return key;
}

// An explicit folder wins, then XDG_CACHE_HOME, then HOME, the last two only as absolute paths:
// HOME=/home/x gives /home/x/.cache/velmo2. An empty result means that no cache is read or
// written.
std::string cacheFolderOf(const WordSourcePaths& paths) {
    if (!paths.cacheFolder.empty())
        return paths.cacheFolder;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return plat::FilePath::fromNative(xdg).text() + "/velmo2";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return plat::FilePath::fromNative(home).text() + "/.cache/velmo2";
    return {};
}

} // namespace

const GenreWords& genreWords() {
    // Built at the first call; the language makes that initialisation happen once even when
    // several threads call together.
    static const GenreWords words(std::string_view(kGenreWordsText, kGenreWordsText_SIZE));
    return words;
}

// With neither file present it returns a null lexicon before any Voikko is made. On a cache hit
// the two flags say only that the files exist, as they are not read then.
PartnerWords loadPartnerWords(const WordSourcePaths& paths, unsigned threads) {
    PartnerWords out;
    out.headwords = plat::isRegularFile(paths.dictionaryIndex);
    out.forms = plat::isRegularFile(paths.wordForms);
    if (!out.headwords && !out.forms)
        return out;
    // The first check tells whether Voikko is available, and later serves as the first thread's
    // judge.
    std::vector<FinnishCheck> checks;
    checks.emplace_back();
    const bool checked = checks.front().available();
    const std::string key = cacheKey(paths, checked);
    const std::string folder = cacheFolderOf(paths);
    const std::string file = folder.empty() ? std::string() : folder + "/sanasto.bin";
    if (!file.empty())
        if (auto cached = readLexiconCache(file, key)) {
            out.lexicon = std::make_shared<const Lexicon>(std::move(*cached));
            return out;
        }

    LexiconSources sources;
    try {
        if (out.headwords)
            sources.headwords = readIndexHeadwords(paths.dictionaryIndex);
    } catch (const plat::Exception&) {
        out.headwords = false;
    }
    try {
        if (out.forms) {
            WordFormsResult forms = readWordFormsFile(paths.wordForms);
            // A file can be refused without an exception, so the result's own verdict decides the
            // flag.
            out.forms = forms.ok();
            sources.forms = win1252Words(forms.words);
        }
    } catch (const plat::Exception&) {
        out.forms = false;
    }
    // Judging the forms takes most of the making; each thread has a Voikko of its own.
    for (unsigned t = 1; checked && t < (threads ? threads : partnerThreads()); ++t)
        checks.emplace_back();
    // With threads at 4 there are four checks by now, the first one and three more. Without Voikko
    // there is just the unavailable one, and the build runs on a single thread.
    Lexicon lexicon = buildLexicon(sources, genreWords(), checks);
    // A cache that cannot be written costs only the next start's time.
    if (!file.empty() && plat::makePrivateFolder(folder) && (out.headwords || out.forms))
        try {
            // Reached only when at least one source was read; otherwise a lexicon of the genre's
            // words alone would be found under this key at the next start.
            writeLexiconCache(file, lexicon, key);
        } catch (const plat::Exception&) {
        }
    out.lexicon = std::make_shared<const Lexicon>(std::move(lexicon));
    return out;
}

// These entries carry their source and no analysis. If the index cannot be read, the genre's forms
// still make a lexicon, so the result is not null.
std::shared_ptr<const Lexicon> markWords(const WordSourcePaths& paths) {
    std::vector<std::string> headwords;
    try {
        headwords = readIndexHeadwords(paths.dictionaryIndex);
    } catch (const plat::Exception&) {
    }
    std::vector<std::pair<std::string, WordFacts>> words;
    WordFacts facts;
    facts.sources = Headword;
    for (auto& w : headwords)
        words.emplace_back(std::move(w), facts);
    facts.sources = GenreWord;
    for (const auto& w : genreWords().forms())
        words.emplace_back(w, facts);
    return std::make_shared<const Lexicon>(std::move(words));
}

// Each call of the returned maker creates a separate FinnishCheck, held by a shared pointer so
// that copies of the judge use the same one. isWord stays unset.
WordJudgeMaker partnerJudges() {
    return [] {
        auto check = std::make_shared<FinnishCheck>();
        WordJudge judge;
        judge.readings = [check](const std::string& w) { return check->readings(w); };
        return judge;
    };
}

namespace {

// What was asked lately, remembered: the rules give the same result words again and again.
template <class Value> class Recent {
public:
    // The reference holds only until a later call clears the map, so callers that keep the answer
    // must copy it, as the closures below do by returning values.
    template <class Make> const Value& get(const std::string& key, Make&& make) {
        if (const auto at = seen_.find(key); at != seen_.end())
            return at->second;
        // The whole memory is dropped at once: with 4096 words held, the next unknown word empties
        // it and becomes the only entry.
        if (seen_.size() >= 4096)
            seen_.clear();
        return seen_.emplace(key, make()).first->second;
    }

private:
    std::unordered_map<std::string, Value> seen_;
};

// Voikko's word, else one of words that Voikko knows as no abbreviation.
WordTest wordOfVoikkoOr(std::vector<std::shared_ptr<const Lexicon>> words, WordTest voikko,
                        WordTest abbreviation) {
    // The memory sits behind a shared pointer, so copies of this test share their answers.
    return [words = std::move(words), voikko = std::move(voikko), abbreviation = std::move(abbreviation),
            seen = std::make_shared<Recent<bool>>()](const std::string& word) {
        return seen->get(word, [&] {
            // Null lexicons in the list are skipped.
            const bool listed = std::any_of(words.begin(), words.end(),
                                            [&](const auto& w) { return w && w->contains(word); });
            // Voikko's yes settles it; the abbreviation test runs only for a listed word that
            // Voikko refuses.
            return voikko(word) || (listed && !abbreviation(word));
        });
    };
}

} // namespace

WordJudge voikkoJudge(std::vector<std::shared_ptr<const Lexicon>> words) {
    auto check = std::make_shared<FinnishCheck>();
    WordJudge judge;
    judge.isWord = wordOfVoikkoOr(
        std::move(words), [check](const std::string& w) { return check->isWord(w); },
        [check](const std::string& w) {
            bool abbreviation = false;
            // Called for the flag alone; the readings are dropped.
            check->readings(w, &abbreviation);
            return abbreviation;
        });
    judge.readings = [check,
                      seen = std::make_shared<Recent<std::vector<Reading>>>()](const std::string& word) {
        return seen->get(word, [&] { return check->readings(word); });
    };
    return judge;
}

Dictionary dictionaryOf(WordJudge judge) {
    Dictionary d;
    d.isWord = std::move(judge.isWord);
    // Copied here and moved into isNameOnly below: the order matters, since a moved-from function
    // could not be copied for members.
    d.members = [readings = judge.readings](const std::string& word) {
        return membersOfReadings(word, readings(word));
    };
    d.isNameOnly = [readings = std::move(judge.readings)](const std::string& word) {
        return nameOnlyOfReadings(readings(word));
    };
    d.isGenre = [](const std::string& word) { return genreWords().holds(word); };
    return d;
}

// Asks plat::Speller directly instead of a FinnishCheck: the word is capitalised for the
// acceptance test and put in lower case for the analyses.
Dictionary voikkoDictionary(std::vector<std::shared_ptr<const Lexicon>> words) {
    const auto analyses = [](const std::string& word) {
        return plat::Speller::analyze(plat::win1252::lower(word));
    };
    WordJudge speller;
    speller.isWord = wordOfVoikkoOr(
        std::move(words), [](const std::string& w) { return plat::Speller::accepts(capitalised(w)); },
        [analyses](const std::string& w) {
            const auto all = analyses(w);
            // The test for empty is needed because all_of is true of an empty list, which would
            // make every listed word without an analysis an abbreviation.
            return !all.empty() && std::all_of(all.begin(), all.end(), [](const plat::WordAnalysis& a) {
                return a.wordClass == "lyhenne";
            });
        });
    speller.readings = [analyses](const std::string& word) { return readingsOf(analyses(word)); };
    return dictionaryOf(std::move(speller));
}

unsigned partnerThreads() {
    // hardware_concurrency() may return 0 when the number is unknown, which becomes 1; 16 becomes
    // 8.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

} // namespace velmo
