// The child of the services test: starts a print scheduler and a virtual X server of its own as
// any test does, prints their pids ("cupsd <pid>", "Xvfb <pid>"), and waits to be killed.

#include "support/PrivateCups.h"
#include "support/VirtualDisplay.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing_support::PrivateCups cups;
    testing_support::VirtualDisplay display;
    if (!cups.started() || display.display().isEmpty()) {
        std::fprintf(stderr, "no services: %s\n", qPrintable(cups.error()));
        return 1;
    }
    std::printf("cupsd %lld\nXvfb %lld\n", static_cast<long long>(cups.schedulerPid()),
                static_cast<long long>(display.pid()));
    std::fflush(stdout);
    for (;;)
        pause();
}
