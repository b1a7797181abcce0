#include "words/WordTexts.h"

namespace velmo {

const std::string PartnerNoWordList = "Sanalista puuttuu (dict-freedict-fin-eng ei ole asennettu)";
const std::string SuggestionNoDictionary = "Sanatarkistus puuttuu (voikko-fi ei ole asennettu)";
const std::string CannotApplyText = "\x97";

std::string markText(WordMark mark) {
    return mark == WordMark::Yes ? "kyll\xE4" : mark == WordMark::Name ? "nimi" : "ei";
}

std::string marksText(const std::vector<WordMark>& words) {
    std::string marks;
    for (WordMark m : words) {
        if (!marks.empty())
            marks += ", ";
        marks += markText(m);
    }
    return marks;
}

} // namespace velmo
