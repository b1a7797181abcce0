/*
 * Answers a request for the partners of one word, giving back the exit code and both output texts
 * as strings and printing nothing itself. readPartnerArguments sorts the arguments into the word,
 * an order and filters, and partnersCommand then checks the word, the speller and the word lists
 * before it searches, arranges and formats. The two output texts differ in encoding: out is
 * Windows-1252, err the locale's.
 */
#include "app/PartnersCommand.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramArguments.h"
#include "platform/speller/Speller.h"
#include "words/WordTexts.h"

#include <iterator>

namespace velmo {
namespace {

const std::string kName = "velmo2: ";

// A line for standard error: Windows-1252 text around an argument as it was given.
std::string line(const std::string& before, const std::string& argument = {}, const std::string& after = {}) {
    return plat::localText(kName + before) + argument + plat::localText(after + "\n");
}

// typed is the word as given, not the upper-case form that was tested, so the message shows what
// the user wrote. None gives an empty text.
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

} // namespace

PartnerRequest readPartnerArguments(const std::vector<std::string>& arguments) {
    PartnerRequest r;
    // Gives back a copy of r with whatever was gathered so far, so only asks and wrong mean
    // anything after an early end.
    const auto ends = [&r](PartnerRequest::Asks asks, const std::string& wrong = {}) {
        r.asks = asks;
        r.wrong = wrong;
        return r;
    };
    bool options = true;
    for (auto a = arguments.begin(); a != arguments.end(); ++a) {
        // "-" alone is no option: a word of no letters, told as such.
        if (!options || a->size() < 2 || a->front() != '-') {
            // Several words are no error yet: "kissa" "koira" becomes "kissa koira", and the
            // joined text is judged later by partnerWordProblem. After "--" an argument such as
            // "--siistit" lands here too.
            r.typed += (r.typed.empty() ? "" : " ") + *a;
            continue;
        }
        const std::string& o = *a;
        // Of several order options the last one holds, while filters add up. The spellings with
        // \xC3\xA4 match UTF-8 arguments only; the ASCII ones match in other encodings too.
        // "--alku=" is seven characters, so "--alku=ka" leaves "ka", stored as "KA".
        if (o == "--")
            options = false;
        else if (o == "-h" || o == "--help")
            return ends(PartnerRequest::Asks::Help);
        else if (o == "-V" || o == "--version")
            return ends(PartnerRequest::Asks::Version);
        else if (o == "--osuvin")
            r.order = PartnerOrder::Apt;
        else if (o == "--lyhin")
            r.order = PartnerOrder::Shortest;
        else if (o == "--aakkosjarjestys" || o == "--aakkosj\xC3\xA4rjestys")
            r.order = PartnerOrder::Alphabetical;
        else if (o == "--siistit")
            r.filter.clean = true;
        else if (o == "--perusmuodot")
            r.filter.baseFormsOnly = true;
        else if (o == "--ei-erisnimia" || o == "--ei-erisnimi\xC3\xA4")
            r.filter.noNames = true;
        else if (o.starts_with("--alku="))
            r.filter.prefix = plat::win1252::upper(plat::argumentText(o.substr(7)));
        else if (o == "--alku") {
            // As getopt takes an option's argument: the next one, whatever it is.
            if (std::next(a) == arguments.end())
                return ends(PartnerRequest::Asks::Wrong,
                            plat::localText("valitsin --alku tarvitsee argumentin (--alku=ALKU)"));
            // Stepping a here makes the loop pass over the value. In "--alku -- sana" the "--" is
            // therefore the prefix, and options go on being read.
            r.filter.prefix = plat::win1252::upper(plat::argumentText(*++a));
        } else
            return ends(PartnerRequest::Asks::Wrong, plat::localText("tuntematon valitsin: ") + o);
    }
    // An empty typed still asks for Partners; the missing word is told by partnersCommand.
    return r;
}

CommandOutput partnersCommand(const std::vector<std::string>& arguments, const WordSourcePaths& paths) {
    const PartnerRequest request = readPartnerArguments(arguments);
    // wrong is in the locale's encoding but lacks the program's name and the line end, which are
    // added here.
    if (request.asks == PartnerRequest::Asks::Wrong)
        return {2, "", plat::localText(kName) + request.wrong + "\n"};
    // The program's help and version, which main prints.
    if (request.asks != PartnerRequest::Asks::Partners)
        return {};
    const std::string word = plat::win1252::upper(plat::argumentText(request.typed));
    // Tested before the speller and the lists, so a malformed word gives 2 even where no speller
    // is installed.
    if (const auto problem = partnerWordProblem(word); problem != PartnerWordProblem::None)
        return {2, "", problemText(problem, request.typed)};
    if (!plat::Speller::available())
        return {1, "", line(SuggestionNoDictionary)};
    const PartnerWords words = loadPartnerWords(paths);
    CommandOutput output;
    // A missing list is only told at this point; the search goes on as long as there is a lexicon.
    if (!words.headwords)
        output.err += line(PartnerNoWordList);
    if (!words.forms)
        output.err += line(PartnerNoWordForms);
    if (!words.lexicon) {
        output.exitCode = 1;
        return output;
    }
    // The search gets a bare pointer to the lexicon, so words must live until it is done.
    auto partners = findPartners(word, {words.lexicon.get()}, partnerJudges(), partnerThreads());
    arrangePartners(partners, request.order, request.filter);
    for (const Partner& p : partners)
        output.out += p.word + "\t" + p.result + "\n";
    // Looked at after the filters, so a word whose partners were all filtered out gets this line
    // too. The exit code stays 0.
    if (partners.empty())
        output.err += line("sanalla \"", request.typed, "\" ei ole pareja");
    return output;
}

} // namespace velmo
