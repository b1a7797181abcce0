// The program as velmo2 starts it, linked as velmo2 is, ending once its window is shown.

#include "ShownProbe.h"
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    char name[] = "velmo2";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : name, nullptr};
    QApplication qt(qtArgc, qtArgv);
    velmo::startWarmUp();
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMO_DESKTOP_ID));
    startup_probe::exitOnceShown();
    return velmo::runProgram();
}
