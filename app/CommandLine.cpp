/*
 * Turns the program's arguments into one CommandLine value and holds the fixed texts for help,
 * version and the hint. The first argument picks the mode: --muunna and --parit hand on what
 * follows them, and anything else leaves the whole list to the window's reading. Nothing is
 * printed or opened here. A mistake comes back as the Usage action with its message in error, so
 * the caller has only the action to branch on.
 */
#include "app/CommandLine.h"

#include "app/PartnersCommand.h"
#include "platform/files/ProgramArguments.h"

namespace velmo {
namespace {

// The size test comes first and also keeps front() from an empty string, so an empty argument
// counts as a file name.
bool isOption(const std::string& a) {
    // "-" alone is no option: the standard input.
    return a.size() > 1 && a.front() == '-';
}

// The other fields stay empty, so a Help or Version found midway drops the file names gathered
// before it.
CommandLine asking(CommandLine::Action action) {
    CommandLine c;
    c.action = action;
    return c;
}

// Only what is converted from Windows-1252; argument is in the locale's encoding already and a
// second conversion would garble its letters beyond ASCII.
CommandLine wrong(const std::string& what, const std::string& argument = {}) {
    CommandLine c = asking(CommandLine::Action::Usage);
    c.error = plat::localText("velmo2: " + what) + argument + "\n";
    return c;
}

// The window's list file or the file to convert: at most one, after the options and any "--".
CommandLine fileCommand(CommandLine::Action action, const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    bool options = true;
    for (const std::string& a : arguments) {
        // The first option that returns decides: "--help --x" gives Help, "--x --help" gives
        // Usage. After "--" the flag turns off all these tests, so a second "--" or a "--muunna"
        // is a file name. Before it, --muunna and --parit must be tested ahead of isOption, or
        // they would be told as unknown.
        if (options && a == "--")
            options = false;
        else if (options && (a == "-h" || a == "--help"))
            return asking(CommandLine::Action::Help);
        else if (options && (a == "-V" || a == "--version"))
            return asking(CommandLine::Action::Version);
        else if (options && (a == "--muunna" || a == "--parit"))
            return wrong("valitsin " + a + " kuuluu komentorivin alkuun");
        else if (options && isOption(a))
            return wrong("tuntematon valitsin: ", a);
        else
            files.push_back(a);
    }
    CommandLine c = asking(action);
    // With no file, Run opens no list and Convert reads standard input.
    if (files.empty())
        return c;
    if (files.size() > 1)
        return wrong("liikaa tiedostoja: ", files[1]);
    // Refused here because an empty file field means no file: --muunna "" would otherwise wait on
    // standard input.
    if (files.front().empty())
        return wrong("tyhj\xE4 tiedostonimi");
    // The window reads no standard input; a file of that name is ./-.
    if (action == CommandLine::Action::Run && files.front() == "-")
        return wrong("listaa ei voi lukea vakiosy\xF6tteest\xE4: -");
    c.file = files.front();
    return c;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    // The default value is Run without a file. Returning here also keeps front() and begin() + 1
    // below from an empty list.
    if (arguments.empty())
        return {};
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (arguments.front() == "--muunna")
        return fileCommand(CommandLine::Action::Convert, rest);
    // Run gets the whole list, as its first argument is itself a file or an option.
    if (arguments.front() != "--parit")
        return fileCommand(CommandLine::Action::Run, arguments);
    // Read here only to learn whether help or version is asked; the rest of the request is
    // dropped, and partnersCommand reads the same arguments again. "--parit --alku --help" is no
    // request for help, since --alku takes the next argument as its value.
    switch (readPartnerArguments(rest).asks) {
    case PartnerRequest::Asks::Help:
        return asking(CommandLine::Action::Help);
    case PartnerRequest::Asks::Version:
        return asking(CommandLine::Action::Version);
    case PartnerRequest::Asks::Partners:
    case PartnerRequest::Asks::Wrong:
        break;
    }
    // A missing or malformed word or option is told by the command, in its own words.
    CommandLine c = asking(CommandLine::Action::Partners);
    c.partnerArguments = rest;
    return c;
}

std::string helpText() {
    // A hex escape takes in every hex digit after it, so a digit or a letter from a to f right
    // after one has to begin a new literal.
    return "K\xE4ytt\xF6: velmo2 [--] [TIEDOSTO]\n"
           "   tai: velmo2 --muunna [--] [TIEDOSTO|-]\n"
           "   tai: velmo2 --parit [VALITSIN...] [--] SANA\n"
           "Sananmuunnosten ker\xE4in. Ilman valitsimia avaa ikkunan; TIEDOSTO on lista\n"
           "(Windows-1252-teksti\xE4, pari rivill\xE4), joka avataan heti kuten Avaa-napilla.\n"
           "\n"
           "  --muunna [TIEDOSTO|-]  kunkin rivin ehdotukset sarkaimin (oletus vakiosy\xF6te)\n"
           "  --parit SANA           sanan parit, rivill\xE4 pari, sarkain ja tarkka muunnos\n"
           "  --osuvin               osuvimmat parit ensin (oletus)\n"
           "  --lyhin                lyhimm\xE4t tulokset ensin\n"
           "  --aakkosjarjestys      parit aakkosj\xE4rjestyksess\xE4\n"
           "  --siistit              vain parit, joissa ei ole rivoja sanoja\n"
           "  --perusmuodot          vain tulokset, joiden molemmat sanat ovat perusmuotoja\n"
           "  --ei-erisnimia         ei tuloksia, joissa on pelkk\xE4 erisnimi\n"
           "  --alku=ALKU            vain parit, jotka alkavat kirjaimilla ALKU\n"
           "  -h, --help             n\xE4yt\xE4 t\xE4m\xE4 ohje ja lopeta\n"
           "  -V, --version          n\xE4yt\xE4 versio ja lisenssi ja lopeta\n"
           "  --                     valitsimet loppuvat: loput ovat tiedostonimi\xE4 tai sana\n"
           "\n"
           "Paluuarvo: 0 onnistui, 1 virhe, 2 v\xE4\xE4r\xE4 komentorivi tai lukematon tiedosto.\n"
           "Lis\xE4\xE4 ohjeita: man velmo2\n";
}

std::string versionText() {
    // VELMO_VERSION has to be a string literal, as it is joined to its neighbours at compile time.
    return "Velmo II " VELMO_VERSION "\n"
           "Copyright \xA9 2026 The Velmo II authors\n"
           "Lisenssi: MIT <https://opensource.org/licenses/MIT>\n"
           "T\xE4m\xE4 on vapaa ohjelma: sit\xE4 saa muuttaa ja levitt\xE4\xE4.\n"
           "Takuuta ei ole lain sallimissa rajoissa.\n";
}

std::string hintText() {
    return "Lis\xE4tietoja: velmo2 --help\n";
}

} // namespace velmo
