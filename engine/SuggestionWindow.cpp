// The suggestions window: for the entry, each rule's result and whether its words are Finnish.
// Nothing is computed while the window is hidden.

#include "engine/Suggestions.h"
#include "platform/Edit.h"
#include "platform/Speller.h"
#include "platform/ToolWindow.h"
#include "ui/Form1.h"
#include "ui/Messages.h"

using namespace velmo;

namespace {

// Shown in the result column when a rule gives nothing, and compared with the cell on a double
// click, so both uses must keep the same text.
constexpr const char* kCannotApply = "\x97"; // an em dash

enum Column { RuleColumn, ResultColumn, WordsColumn };

struct Rule {
    const char* name;
    // An empty result means that the rule does not apply. isWord arrives unset when no speller is
    // available.
    std::optional<std::string> (*apply)(const std::string& text, const WordTest& isWord);
};

// The index here is the row number in the window; only the second rule makes use of the word test.
const Rule kRules[] = {
    {"Kaksi kirjainta", [](const std::string& t, const WordTest&) { return TwoLetterRule(t); }},
    {"Tarkka", [](const std::string& t, const WordTest& isWord) { return CarefulRule(t, isWord); }},
    {"Konsonantit", [](const std::string& t, const WordTest&) { return ConsonantRule(t); }},
    {"Tavu", [](const std::string& t, const WordTest&) { return SyllableRule(t); }},
};
constexpr int kRuleCount = static_cast<int>(std::size(kRules));

// "kyllä" or "ei" for each word of result, in order.
std::string wordMarks(const std::string& result) {
    std::string marks;
    std::size_t start = 0;
    while (start <= result.size()) {
        std::size_t end = result.find(' ', start);
        if (end == std::string::npos)
            end = result.size();
        // Leading, trailing or doubled spaces give empty pieces, which get no mark.
        if (end > start) {
            if (!marks.empty())
                marks += ", ";
            marks += plat::Speller::Accepts(result.substr(start, end - start)) ? "kyll\xE4" : "ei";
        }
        start = end + 1;
    }
    return marks;
}

} // namespace

void TForm1::Ehdotukset1Click(Sender) {
    if (Ehdotukset->Visible()) {
        Ehdotukset->Hide();
        return;
    }
    // The columns and rule names are set up once, while the window has no rows; later openings
    // refill only the other two columns.
    if (Ehdotukset->RowCount() == 0) {
        Ehdotukset->SetColumns({SuggestionRuleTitle, SuggestionResultTitle, SuggestionWordsTitle});
        Ehdotukset->SetRowCount(kRuleCount);
        for (int i = 0; i < kRuleCount; ++i)
            Ehdotukset->SetCell(i, RuleColumn, kRules[i].name);
    }
    // Must come before showSuggestions, which returns at once while the window is hidden.
    Ehdotukset->Show();
    showSuggestions();
}

void TForm1::showSuggestions() {
    if (!Ehdotukset->Visible())
        return;
    const bool checked = plat::Speller::Available();
    WordTest isWord;
    if (checked)
        isWord = [](const std::string& word) { return plat::Speller::Accepts(word); };
    const std::string text = Edit1->Text();
    for (int i = 0; i < kRuleCount; ++i) {
        const auto result = kRules[i].apply(text, isWord);
        Ehdotukset->SetCell(i, ResultColumn, result ? *result : kCannotApply);
        // The notice stands in the first row alone; the other rows are cleared so that no marks
        // from an earlier entry remain.
        if (!checked)
            Ehdotukset->SetCell(i, WordsColumn, i == 0 ? SuggestionNoDictionary : "");
        else
            Ehdotukset->SetCell(i, WordsColumn, result ? wordMarks(*result) : "");
    }
}

void TForm1::EhdotuksetDblClick(Sender) {
    const int row = Ehdotukset->ItemIndex();
    // A negative index means that no row is selected, and the dash is no result to copy.
    if (row < 0 || Ehdotukset->Cell(row, ResultColumn) == kCannotApply)
        return;
    copyWithNotice(Ehdotukset->Cell(row, ResultColumn));
}
