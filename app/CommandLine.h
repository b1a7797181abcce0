#pragma once
// What the program was asked to do on its command line, read as a GNU program reads it. Qt's own
// options are not taken: the window is as its definition makes it, whatever the command line says.

#include <string>
#include <vector>

namespace velmo {

struct CommandLine {
    enum class Action { Run, Help, Version, Usage, Convert, Partners };
    Action action = Action::Run;
    // The list file to open at start, or the file to convert (as given, in the locale's
    // encoding); empty for none.
    std::string file;
    // What follows --parit, as given: the word and the options of order and filters.
    std::vector<std::string> partnerArguments;
    // Usage: what is wrong, one line beginning with the program's name and ending with a newline
    // (the locale's encoding, an argument as it was given); empty otherwise.
    std::string error;
};

// The arguments after the program's name. --muunna and --parit come first; -h/--help and
// -V/--version anywhere before "--", which ends the options.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The texts printed for --help and --version, and the line after a wrong command line's error
// (Windows-1252); each ends with a newline.
std::string helpText();
std::string versionText();
std::string hintText();

} // namespace velmo
