/*
 * Holds the messages for missing word packages and turns word marks into Finnish text, marksText()
 * joining what markText() gives for each mark.
 */
#include "words/WordTexts.h"

namespace velmo {

const std::string PartnerNoWordList = "Sanalista puuttuu (dict-freedict-fin-eng ei ole asennettu)";
const std::string PartnerNoWordForms = "Sanamuodot puuttuvat (tesseract-ocr-fin ei ole asennettu)";
const std::string SuggestionNoDictionary = "Sanatarkistus puuttuu (voikko-fi ei ole asennettu)";
const std::string CannotApplyText = "\x97";

std::string markText(WordMark mark) {
    switch (mark) {
    case WordMark::Yes:
        return "kyll\xE4";
    case WordMark::Name:
        return "nimi";
    case WordMark::Genre:
        return "rivo";
    case WordMark::No:
        break;
    }
    return "ei";
}

// Yes followed by Name gives "kyllä, nimi"; an empty list gives an empty string, with no
// separator.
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
