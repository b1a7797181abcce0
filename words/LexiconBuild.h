#pragma once
// The lexicon of the partner search made from its sources, every word judged once here, so that
// a search needs the word check only for the few words no source holds.

#include "engine/Lexicon.h"
#include "formats/GenreWords.h"
#include "words/FinnishCheck.h"

#include <string>
#include <vector>

namespace velmo {

struct LexiconSources {
    // Upper case, in any order, repeats allowed.
    std::vector<std::string> headwords;
    // Forms of web text: the inflected forms people use, among English words, abbreviations and
    // fragments.
    std::vector<std::string> forms;
};

// Each word held by the sources that take it: a form only when the check takes it, a headword or
// a form the genre's list holds as it is unless it is an abbreviation; a stem of the genre's list
// with a common ending when the check takes it. Each is analysed, and the genre's words are
// marked (a stem marks only a word some source holds or the check takes). checks: one a thread,
// each used by its thread alone; without a check that is available no form is taken and nothing
// is analysed.
Lexicon buildLexicon(const LexiconSources& sources, const GenreWords& genre,
                     std::vector<FinnishCheck>& checks);

} // namespace velmo
