#pragma once
// Where the program finds words and how it judges them: the headwords of Debian's Finnish-English
// dictionary and the word forms in real use of tesseract-ocr-fin, read where their packages put
// them, the genre's words of the program's own list, and Voikko asked as a Finn writes a word.
// The lexicon of all of them, each word judged once, is kept in the user's cache folder between
// runs.

#include "engine/Partners.h"
#include "formats/GenreWords.h"

#include <memory>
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
    std::string wordForms = WordFormsPath;
    // Where the judged lexicon is kept between runs; empty for the user's cache folder
    // ($XDG_CACHE_HOME/velmo2, else ~/.cache/velmo2).
    std::string cacheFolder;
};

// The words of the partner search, and which sources were there to make them.
struct PartnerWords {
    // Nothing when no source of words could be read.
    std::shared_ptr<const Lexicon> lexicon;
    bool headwords = false;
    bool forms = false;
};

// The judged lexicon of the sources: read back from the cache when it was made of the same files,
// else made (every word judged by Voikko, on threads) and kept there for the next time.
PartnerWords loadPartnerWords(const WordSourcePaths& paths = {}, unsigned threads = 0);

// The program's list of the genre's words.
const GenreWords& genreWords();

// The words the marks take beside Voikko's: the dictionary's headwords and the genre's own forms
// (each read as it is, not judged: a word that Voikko knows only as an abbreviation is no word
// even so).
std::shared_ptr<const Lexicon> markWords(const WordSourcePaths& paths = {});

// The judges of a search, one a thread: Voikko's readings of words the lexicons have not analysed
// (the list's). A result word must be a word of the lexicons: what Voikko alone takes is mostly
// its own derivation (PÖDYLLINEN) or a compound no one uses (KUHAMÄKI), which outnumber the
// rest many times.
WordJudgeMaker partnerJudges();

// The word check and the readings of a Voikko of its own (FinnishCheck), for the thread that
// makes it: a word is Voikko's, or one of words (markWords) that Voikko knows as no abbreviation.
WordJudge voikkoJudge(std::vector<std::shared_ptr<const Lexicon>> words = {});

// A judge as the rules' dictionary: the word check, the genre's words by their list, compounds'
// members and names from the readings. One of voikkoJudge's serves one thread.
Dictionary dictionaryOf(WordJudge judge);

// The program's own Voikko (its readings remembered) as the rules' dictionary, its word check as
// voikkoJudge's. Unavailable without voikko-fi: check first.
Dictionary voikkoDictionary(std::vector<std::shared_ptr<const Lexicon>> words = {});

// How many threads a search takes: the checks are independent, and a few cores make a search of a
// common word as quick as typing.
unsigned partnerThreads();

} // namespace velmo
