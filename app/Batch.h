#pragma once
// The suggestion rules over lines of text, for the command line: no window and no display.

#include "engine/Suggestions.h"

#include <string>
#include <string_view>

namespace velmo {

// Text as read from a file, line by line: UTF-8 where a line's bytes are valid UTF-8, else
// Windows-1252; given back in Windows-1252.
std::string textOfBytes(std::string_view bytes);

// One line of output for each line of text (Windows-1252, CR, LF or CR LF): the line, then for each
// rule of the suggestions window, in its order, the result ("—" where the rule does not apply) and
// the word marks, parted by tabs. The words are checked when the dictionary has a word check.
std::string convertLines(std::string_view text, const Dictionary& dictionary);

// --muunna: converts the lines of the file (standard input for "" or "-") to standard output with
// Voikko's word check; 0, or 2 with a message naming the file that cannot be read.
int runConversion(const std::string& file);

} // namespace velmo
