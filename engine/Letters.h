#pragma once
// The letters of Windows-1252 text as the rules and the partner search see them: which upper-case
// characters are letters and vowels of Finnish, and the vowels of vowel harmony (upper case
// itself is the code page's).

namespace velmo {

// Whether an upper-case character is a letter of the code page (ß included).
bool isLetter(char c);
// A, E, I, O, U, Y, Ä, Ö and Å.
bool isVowelLetter(char c);

// Vowel harmony: A, O and U are back vowels, Ä, Ö and Y front ones; E and I (and Å) are neutral and
// go with either.
enum class Harmony { Back, Front, Neutral };
Harmony harmonyOf(char vowel);
// A vowel of the other harmony as its counterpart of this one (Ä as A); any other character as
// it is.
char toBack(char c);
char toFront(char c);

} // namespace velmo
