#pragma once
// The program from start to end: the application object, the window, the loop, shutdown.

#include <functional>
#include <string>

namespace velmo {

// Once the QApplication is made: starts the start-up work that runs on threads while the
// accessibility bridge connects (the fonts, the artwork), which runProgram then waits for.
void startWarmUp();

// Sets the application object up as the program needs it (title, artwork, collation), in an
// existing QApplication. Repeating it changes nothing.
void setUpApplication();

// Runs the program in an existing QApplication; returns the exit code. A non-empty listFile (a
// command-line argument) is opened as Open opens a file once the window is shown.
int runProgram(const std::string& listFile = {});

// The whole window program as velmo2 runs it: the QApplication (which sees only the program's
// name, argv0), the warm-up, the desktop entry's name and runProgram. whenMade, when given, runs
// once the QApplication is there.
int runWindowProgram(const char* argv0, const std::string& listFile,
                     const std::function<void()>& whenMade = {});

} // namespace velmo
