#include "support/Environment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The tests of the libraries beneath the window: no window and no display, Qt Core at most.
int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!testing_support::pinEnvironment(home))
        return 2;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
