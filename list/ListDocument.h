#pragma once
// The current list file.

#include <string>

namespace velmo {

// The full path of the current list file; empty until the first successful Open or Save As.
extern std::string ListFileName;

} // namespace velmo

namespace velmo {

// Where the file dialogs start: the program's folder, or the user's home folder when the
// program's folder is not the user's to write.
std::string programFolder();

} // namespace velmo
