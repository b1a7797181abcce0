#include "app/Startup.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Every test runs inside one QApplication, set up as the program sets it up, on the offscreen
// platform unless told otherwise, and in a Finnish locale whatever the shell's: the sort order
// of the list is Finnish.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("LANG", "fi_FI.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_COLLATE");
    QApplication app(argc, argv);
    velmo::setUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
