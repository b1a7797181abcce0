#pragma once
// The suggestion rules over lines of text, for the command line: no window and no display.

#include "engine/Suggestions.h"

#include <string>
#include <string_view>

namespace velmo {

// One line of output for each line of text (Windows-1252, CR, LF or CR LF): the line, then for each
// rule of the suggestions window, in its order, the result ("—" where the rule does not apply) and
// the word marks, parted by tabs. The words are checked when the dictionary has a word check.
std::string convertLines(std::string_view text, const Dictionary& dictionary);

// --muunna: converts the lines of the file (standard input for "" or "-") to standard output with
// Voikko's word check, line by line as they are read, on several threads, each line's bytes UTF-8
// where they are valid UTF-8, else Windows-1252. 0; 2 with a message naming the file when it
// cannot be read, also midway; 1 with a message when the output cannot be written.
int runConversion(const std::string& file);

} // namespace velmo
