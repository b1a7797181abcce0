#pragma once
// The program from start to end: the application object, the window, the loop, shutdown.

namespace velmo {

// Runs the program in an existing QApplication; returns the exit code.
int runProgram();

} // namespace velmo
