#pragma once
// The letters of Windows-1252 text as the rules and the partner search see them: upper case by the
// code page, and which upper-case characters are letters and vowels of Finnish.

#include <string>
#include <string_view>

namespace velmo {

// Upper case by the code page's letters, as the entry field writes them.
char upperLetter(char c);
std::string upperWord(std::string_view word);
// Whether an upper-case character is a letter of the code page (ß included).
bool isLetter(char c);
// A, E, I, O, U, Y, Ä, Ö and Å.
bool isVowelLetter(char c);

} // namespace velmo
