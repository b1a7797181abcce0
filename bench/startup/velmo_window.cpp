// The program as velmo2 starts it, linked as velmo2 is, ending once its window is shown.

#include "ShownProbe.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
    return velmo::runWindowProgram(argc > 0 ? argv[0] : nullptr, {}, [] { startup_probe::exitOnceShown(); });
}
