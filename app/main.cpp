#include "app/Batch.h"
#include "app/CommandLine.h"
#include "app/PartnersCommand.h"
#include "app/Startup.h"
#include "platform/ProgramArguments.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    const velmo::CommandLine command = velmo::parseCommandLine(
        argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{});
    switch (command.action) {
    case velmo::CommandLine::Action::Help:
        plat::printOut(velmo::helpText());
        return 0;
    case velmo::CommandLine::Action::Version:
        plat::printOut(velmo::versionText());
        return 0;
    case velmo::CommandLine::Action::Usage:
        plat::printError(command.error + velmo::usageText());
        return 2;
    case velmo::CommandLine::Action::Convert:
        return velmo::runConversion(command.file);
    case velmo::CommandLine::Action::Partners: {
        const velmo::CommandOutput output = velmo::partnersCommand(command.word);
        plat::printOut(output.out);
        plat::printError(output.err);
        return output.exitCode;
    }
    case velmo::CommandLine::Action::Run:
        break;
    }
    // Qt sees only the program's name: none of its options may change the window.
    char name[] = "velmo2";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : name, nullptr};
    velmo::startWarmUp();
    QApplication qt(qtArgc, qtArgv);
    // Wayland names the window's program by its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMO_DESKTOP_ID));
    return velmo::runProgram(command.file);
}
