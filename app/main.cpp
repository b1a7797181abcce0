/*
 * Parses the command line into one action and turns its outcome into the exit code. Run alone
 * leaves the switch, to start the window program; the other actions return from within it.
 */
#include "app/Batch.h"
#include "app/CommandLine.h"
#include "app/PartnersCommand.h"
#include "app/Startup.h"
#include "platform/files/FileOps.h"
#include "platform/files/ProgramArguments.h"

#include <string>
#include <vector>

namespace {

// What a command printed is its result: output that went nowhere is a failure, not a success.
int printed(const std::string& text, int exitCode) {
    if (plat::printOut(text))
        return exitCode;
    plat::printError("velmo2: tulostetta ei voi kirjoittaa\n");
    // Replaces the caller's exitCode whatever it was: a partners command that ended with 2 also
    // gives 1 when its output can't be written.
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    plat::fileops::failWritesPastTheSizeLimit();
    // With an argc of 0, argv + 1 would lie past argv + argc, an invalid range, hence the empty
    // vector.
    const velmo::CommandLine command = velmo::parseCommandLine(
        argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{});
    switch (command.action) {
    case velmo::CommandLine::Action::Help:
        return printed(velmo::helpText(), 0);
    case velmo::CommandLine::Action::Version:
        return printed(velmo::versionText(), 0);
    case velmo::CommandLine::Action::Usage:
        plat::printErrorBytes(command.error + plat::localText(velmo::hintText()));
        return 2;
    case velmo::CommandLine::Action::Convert:
        return velmo::runConversion(command.file);
    case velmo::CommandLine::Action::Partners: {
        const velmo::CommandOutput output = velmo::partnersCommand(command.partnerArguments);
        // 2 is a wrong command line, as for the program's own options.
        plat::printErrorBytes(output.exitCode == 2 ? output.err + plat::localText(velmo::hintText())
                                                   : output.err);
        return printed(output.out, output.exitCode);
    }
    case velmo::CommandLine::Action::Run:
        break;
    }
    // An empty command.file opens the window without loading a list.
    return velmo::runWindowProgram(argc > 0 ? argv[0] : nullptr, command.file);
}
