#include "app/PartnersCommand.h"

#include "platform/speller/Speller.h"
#include "platform/text/Win1252.h"
#include "words/WordTexts.h"

#include <QString>

namespace velmo {
namespace {

const std::string kName = "velmo2 --parit: ";

std::string problemText(PartnerWordProblem problem, const std::string& word) {
    switch (problem) {
    case PartnerWordProblem::Missing:
        return "sana puuttuu (velmo2 --parit SANA)";
    case PartnerWordProblem::NotOneWord:
        return "anna yksi sana, ei \"" + word + "\"";
    case PartnerWordProblem::NotLetters:
        return "sanassa \"" + word + "\" saa olla vain kirjaimia";
    case PartnerWordProblem::NoVowel:
        return "sanassa \"" + word + "\" ei ole vokaalia";
    case PartnerWordProblem::None:
        break;
    }
    return {};
}

} // namespace

CommandOutput partnersCommand(const std::string& argument, const std::string& indexPath) {
    const std::string word = plat::win1252::upper(plat::win1252::fromQt(QString::fromLocal8Bit(argument)));
    if (const auto problem = partnerWordProblem(word); problem != PartnerWordProblem::None)
        return {2, "", kName + problemText(problem, word) + "\n"};
    const auto lexicon = readDictionaryLexicon(indexPath);
    if (!lexicon)
        return {1, "", kName + PartnerNoWordList + "\n"};
    if (!plat::Speller::available())
        return {1, "", kName + SuggestionNoDictionary + "\n"};
    auto partners = findPartners(word, {&*lexicon}, voikkoJudge, partnerThreads());
    arrangePartners(partners);
    CommandOutput output;
    for (const Partner& p : partners)
        output.out += p.word + "\t" + p.result + "\n";
    return output;
}

} // namespace velmo
