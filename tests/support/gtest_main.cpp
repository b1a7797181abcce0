#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

// Every test runs inside one QApplication, set up as the program sets it up, on the offscreen
// platform unless told otherwise, in a home folder of its own, and in a Finnish locale whatever
// the shell's: the sort order of the list is Finnish.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of the run's own: nothing a test does lands in the user's.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    setenv("HOME", qPrintable(home.path()), 1);
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        const QString dir = home.filePath(QString::fromLatin1(xdg).mid(4).toLower());
        QDir().mkpath(dir);
        setenv(xdg, qPrintable(dir), 1);
    }
    setenv("LANG", "fi_FI.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_COLLATE");
    QApplication app(argc, argv);
    velmo::setUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
