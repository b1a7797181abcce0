#pragma once
// Where the program looks for partners and how it judges their words: the headwords of Debian's
// Finnish-English dictionary, read where its package puts them, and Voikko, one of its own for
// each thread of a search.

#include "engine/Partners.h"

#include <optional>
#include <string>

namespace velmo {

// The dictd index of dict-freedict-fin-eng.
extern const char* const DictionaryIndexPath;
// The language file of tesseract-ocr-fin, whose word list holds Finnish word forms of web text
// (formats/WordForms.h reads it). Defined in the header, so that the tests of the formats find it
// without the word services' library.
inline constexpr const char* WordFormsPath = "/usr/share/tesseract-ocr/5/tessdata/fin.traineddata";

// Where the word sources lie: the installed packages' files.
struct WordSourcePaths {
    std::string dictionaryIndex = DictionaryIndexPath;
};

// The index's headwords; nothing when the file cannot be read.
std::optional<Lexicon> readDictionaryLexicon(const std::string& path = DictionaryIndexPath);

// The word check and the readings of a Voikko of its own, for the thread that makes it.
WordJudge voikkoJudge();

// A judge as the rules' dictionary: the word check, compounds' members and names, from the
// readings. One of voikkoJudge's serves one thread.
Dictionary dictionaryOf(WordJudge judge);

// The program's own Voikko (its readings remembered) as the rules' dictionary. Unavailable
// without voikko-fi: check first.
Dictionary voikkoDictionary();

// How many threads a search takes: the checks are independent, and a few cores make a search of a
// common word as quick as typing.
unsigned partnerThreads();

} // namespace velmo
