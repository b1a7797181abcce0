#pragma once
// The current list file.

#include <string>

class TForm1;

namespace velmo {

// The full path of the current list file; empty until the first successful Open or Save As.
extern std::string ListFileName;

// The Save command: the button and the menu item share one enabled state.
void SetSaveCommandEnabled(TForm1& form, bool enabled);

// What Open does with the file its dialog chose (a full path): reads it whole, then makes its rows
// the list, names the window after it and leaves the Save command disabled. Throws the list file's
// reading failures before anything has changed.
void OpenListFile(TForm1& form, const std::string& path);

// Where the file dialogs start: the program's folder, or the user's home folder when the
// program's folder is not the user's to write.
std::string programFolder();

} // namespace velmo
