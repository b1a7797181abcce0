#pragma once
// The program from start to end: the application object, the window, the loop, shutdown.

namespace velmo {

// Sets the application object up as the program needs it (title, artwork, collation), in an
// existing QApplication. Repeating it changes nothing.
void setUpApplication();

// Runs the program in an existing QApplication; returns the exit code.
int runProgram();

} // namespace velmo
