#pragma once
// The letters of Windows-1252 text as the rules and the partner search see them: which upper-case
// characters are letters and vowels of Finnish (upper case itself is the code page's).

#include <string>
#include <string_view>

namespace velmo {

// Whether an upper-case character is a letter of the code page (ß included).
bool isLetter(char c);
// A, E, I, O, U, Y, Ä, Ö and Å.
bool isVowelLetter(char c);

} // namespace velmo
