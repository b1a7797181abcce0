#include "app/PartnersCommand.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramArguments.h"
#include "platform/speller/Speller.h"
#include "words/WordTexts.h"

namespace velmo {
namespace {

const std::string kName = "velmo2 --parit: ";

// A line for standard error: Windows-1252 text around an argument as it was given.
std::string line(const std::string& before, const std::string& argument = {}, const std::string& after = {}) {
    return plat::localText(kName + before) + argument + plat::localText(after + "\n");
}

std::string problemText(PartnerWordProblem problem, const std::string& typed) {
    switch (problem) {
    case PartnerWordProblem::Missing:
        return line("sana puuttuu (velmo2 --parit SANA)");
    case PartnerWordProblem::NotOneWord:
        return line("anna yksi sana, ei \"", typed, "\"");
    case PartnerWordProblem::NotLetters:
        return line("sanassa \"", typed, "\" saa olla vain kirjaimia");
    case PartnerWordProblem::NoVowel:
        return line("sanassa \"", typed, "\" ei ole vokaalia");
    case PartnerWordProblem::None:
        break;
    }
    return {};
}

struct Request {
    std::string typed;
    PartnerOrder order = PartnerOrder::Apt;
    PartnerFilter filter;
    std::string wrongOption;
};

Request requestOf(const std::vector<std::string>& arguments) {
    Request r;
    for (const std::string& a : arguments) {
        if (!a.starts_with("--")) {
            r.typed += (r.typed.empty() ? "" : " ") + a;
            continue;
        }
        if (a == "--osuvin")
            r.order = PartnerOrder::Apt;
        else if (a == "--lyhin")
            r.order = PartnerOrder::Shortest;
        else if (a == "--aakkosjarjestys" || a == "--aakkosj\xC3\xA4rjestys")
            r.order = PartnerOrder::Alphabetical;
        else if (a == "--siistit")
            r.filter.clean = true;
        else if (a == "--perusmuodot")
            r.filter.baseFormsOnly = true;
        else if (a == "--ei-erisnimia" || a == "--ei-erisnimi\xC3\xA4")
            r.filter.noNames = true;
        else if (a.starts_with("--alku="))
            r.filter.prefix = plat::win1252::upper(plat::argumentText(a.substr(7)));
        else if (r.wrongOption.empty())
            r.wrongOption = a;
    }
    return r;
}

} // namespace

CommandOutput partnersCommand(const std::vector<std::string>& arguments, const WordSourcePaths& paths) {
    const Request request = requestOf(arguments);
    if (!request.wrongOption.empty())
        return {2, "", line("tuntematon valinta: ", request.wrongOption)};
    const std::string word = plat::win1252::upper(plat::argumentText(request.typed));
    if (const auto problem = partnerWordProblem(word); problem != PartnerWordProblem::None)
        return {2, "", problemText(problem, request.typed)};
    if (!plat::Speller::available())
        return {1, "", line(SuggestionNoDictionary)};
    const PartnerWords words = loadPartnerWords(paths);
    CommandOutput output;
    if (!words.headwords)
        output.err += line(PartnerNoWordList);
    if (!words.forms)
        output.err += line(PartnerNoWordForms);
    if (!words.lexicon) {
        output.exitCode = 1;
        return output;
    }
    auto partners = findPartners(word, {words.lexicon.get()}, partnerJudges(), partnerThreads());
    arrangePartners(partners, request.order, request.filter);
    for (const Partner& p : partners)
        output.out += p.word + "\t" + p.result + "\n";
    if (partners.empty())
        output.err += line("sanalla \"", request.typed, "\" ei ole pareja");
    return output;
}

} // namespace velmo
