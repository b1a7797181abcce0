#include "app/CommandLine.h"

#include "platform/files/ProgramArguments.h"

#include <set>
#include <utility>

namespace velmo {
namespace {

// The first thing wrong with a command line that is not taken, told before the usage.
std::string whatIsWrong(const std::vector<std::string>& arguments) {
    static const std::set<std::string> options = {"--help", "--version", "--muunna", "--parit"};
    bool file = false;
    for (const std::string& a : arguments) {
        if (a.empty())
            return "tyhj\xE4 tiedostonimi\n";
        // "-" alone is a file: the standard input.
        const bool option = a.size() > 1 && a.front() == '-';
        if (option && options.count(a) == 0)
            return "tuntematon valitsin: " + plat::argumentText(a) + "\n";
        if (!option && std::exchange(file, true))
            return "liikaa tiedostoja: " + plat::argumentText(a) + "\n";
    }
    // "-" alone, or an option with more than it takes.
    if (arguments.size() == 1)
        return "tuntematon valitsin: " + plat::argumentText(arguments.front()) + "\n";
    return "liikaa argumentteja: " + plat::argumentText(arguments.at(1)) + "\n";
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine c;
    if (arguments.empty())
        return c;
    const std::string& a = arguments.front();
    if (arguments.size() == 1 && a == "--help")
        c.action = CommandLine::Action::Help;
    else if (arguments.size() == 1 && a == "--version")
        c.action = CommandLine::Action::Version;
    else if (arguments.size() <= 2 && a == "--muunna") {
        c.action = CommandLine::Action::Convert;
        if (arguments.size() == 2)
            c.file = arguments[1];
    } else if (a == "--parit") {
        // A missing or malformed word is told as such, not as a wrong command line.
        c.action = CommandLine::Action::Partners;
        c.partnerArguments.assign(arguments.begin() + 1, arguments.end());
    }
    // A file whose name starts with "-" can still be named as ./-name.
    else if (arguments.size() == 1 && !a.empty() && a.front() != '-')
        c.file = a;
    else {
        c.action = CommandLine::Action::Usage;
        c.error = whatIsWrong(arguments);
    }
    return c;
}

std::string helpText() {
    return "K\xE4ytt\xF6: velmo2 [TIEDOSTO]\n"
           "Sananmuunnosten ker\xE4in; TIEDOSTO on lista, joka avataan heti.\n"
           "velmo2 --muunna [TIEDOSTO|-]: ehdotukset rivin parille tai lauseelle, sarkaimin eroteltuina.\n"
           "velmo2 --parit SANA [VALINTA...]: sanan parit parhaat ensin, rivill\xE4 pari, sarkain ja tarkka\n"
           "  muunnos. J\xE4rjestys --osuvin (oletus), --lyhin tai --aakkosjarjestys; vain --siistit,\n"
           "  --perusmuodot, --ei-erisnimia tai --alku=ALKU.\n";
}

std::string versionText() {
    return "Velmo II " VELMO_VERSION "\n";
}

std::string usageText() {
    return "K\xE4ytt\xF6: velmo2 [TIEDOSTO] | --muunna [TIEDOSTO|-] | --parit SANA [VALINTA...] | --help | "
           "--version\n";
}

} // namespace velmo
