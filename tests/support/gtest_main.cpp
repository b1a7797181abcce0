#include "app/Startup.h"
#include "support/Environment.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test of the window runs inside one QApplication, set up as the program sets it up, on the
// offscreen platform unless told otherwise.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!testing_support::pinEnvironment(home))
        return 2;
    QApplication app(argc, argv);
    velmo::setUpApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
