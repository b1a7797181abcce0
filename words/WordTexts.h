#pragma once
// The Finnish texts of the word services that the window and the command line both show, in
// Windows-1252.

#include "engine/Suggestions.h"

#include <string>
#include <vector>

namespace velmo {

// Said once with the partners when dict-freedict-fin-eng, or tesseract-ocr-fin, is not installed.
extern const std::string PartnerNoWordList;
extern const std::string PartnerNoWordForms;
// Said once in place of the marks when voikko-fi is not installed.
extern const std::string SuggestionNoDictionary;
// A rule's result where it cannot apply: an em dash.
extern const std::string CannotApplyText;

// How a word fared: "kyllä", "nimi", "rivo" (the genre's) or "ei".
std::string markText(WordMark mark);
// The marks of a result's words, parted by ", ".
std::string marksText(const std::vector<WordMark>& words);

} // namespace velmo
