#include "words/WordSources.h"

#include "formats/DictionaryIndex.h"
#include "platform/base/Exception.h"
#include "platform/speller/Speller.h"

#include <algorithm>
#include <memory>
#include <thread>

namespace velmo {

const char* const DictionaryIndexPath = "/usr/share/dictd/freedict-fin-eng.index";

std::optional<Lexicon> readDictionaryLexicon(const std::string& path) {
    try {
        return Lexicon(readIndexHeadwords(path));
    } catch (const plat::Exception&) {
        return std::nullopt;
    }
}

namespace {

std::vector<Reading> readingsOf(std::vector<plat::WordAnalysis> analyses) {
    std::vector<Reading> readings;
    for (auto& a : analyses)
        readings.push_back({std::move(a.baseForm), std::move(a.wordClass), std::move(a.structure)});
    return readings;
}

} // namespace

WordJudge voikkoJudge() {
    const std::shared_ptr<plat::SpellBackend> voikko = plat::voikkoBackend("fi");
    WordJudge judge;
    judge.isWord = [voikko](const std::string& word) { return voikko->accepts(word); };
    judge.readings = [voikko](const std::string& word) { return readingsOf(voikko->analyze(word)); };
    return judge;
}

Dictionary dictionaryOf(WordJudge judge) {
    Dictionary d;
    d.isWord = std::move(judge.isWord);
    d.members = [readings = judge.readings](const std::string& word) {
        return membersOfReadings(word, readings(word));
    };
    d.isNameOnly = [readings = std::move(judge.readings)](const std::string& word) {
        return nameOnlyOfReadings(readings(word));
    };
    return d;
}

Dictionary voikkoDictionary() {
    WordJudge speller;
    speller.isWord = plat::Speller::accepts;
    speller.readings = [](const std::string& word) { return readingsOf(plat::Speller::analyze(word)); };
    return dictionaryOf(std::move(speller));
}

unsigned partnerThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

} // namespace velmo
