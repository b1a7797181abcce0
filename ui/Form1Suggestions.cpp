// The suggestions window: for the entry, each rule's result and whether its words are Finnish; a
// row whose words all are stands out. Nothing is computed while the window is hidden.

#include "engine/Suggestions.h"
#include "platform/Edit.h"
#include "platform/ToolWindow.h"
#include "platform/speller/Speller.h"
#include "ui/Form1.h"
#include "ui/Messages.h"
#include "words/WordSources.h"
#include "words/WordTexts.h"

using namespace velmo;

namespace {

enum Column { RuleColumn, ResultColumn, WordsColumn };

} // namespace

void TForm1::Ehdotukset1Click(Sender) {
    if (Ehdotukset->Visible()) {
        Ehdotukset->Hide();
        return;
    }
    if (Ehdotukset->RowCount() == 0) {
        // The rule names are in place before the window first opens, to size its columns.
        Ehdotukset->setColumns({SuggestionRuleTitle, SuggestionResultTitle, SuggestionWordsTitle});
        Ehdotukset->setStretchColumn(ResultColumn);
        const auto rules = suggestionsFor("", Dictionary{});
        Ehdotukset->SetRowCount(static_cast<int>(rules.size()));
        for (int i = 0; i < static_cast<int>(rules.size()); ++i)
            Ehdotukset->setCell(i, RuleColumn, SuggestionName(rules[static_cast<std::size_t>(i)]));
    }
    Ehdotukset->Show();
    showSuggestions();
}

void TForm1::showSuggestions() {
    if (!Ehdotukset->Visible())
        return;
    const bool checked = plat::Speller::available();
    Dictionary dictionary;
    if (checked) {
        // Read once, when the window first shows.
        if (!markWords_)
            markWords_ = markWords(wordSources_);
        dictionary = voikkoDictionary({markWords_, listWords()});
    }
    const auto all = suggestionsFor(Edit1->Text(), dictionary);
    // The rules' rows first; the partners' rows after them stay for showPartners, which leaves
    // them as they are while the word is.
    if (Ehdotukset->RowCount() < static_cast<int>(all.size()))
        Ehdotukset->SetRowCount(static_cast<int>(all.size()));
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const Suggestion& s = all[static_cast<std::size_t>(i)];
        Ehdotukset->setCell(i, RuleColumn, SuggestionName(s));
        Ehdotukset->setCellHint(i, RuleColumn, SuggestionAbout(s));
        Ehdotukset->setCell(i, ResultColumn, s.result ? *s.result : CannotApplyText);
        if (!checked)
            Ehdotukset->setCell(i, WordsColumn, i == 0 ? SuggestionNoDictionary : "");
        else
            Ehdotukset->setCell(i, WordsColumn, marksText(s.words));
        Ehdotukset->setRowBold(i, allWords(s));
    }
    showPartners(static_cast<int>(all.size()));
}

void TForm1::EhdotuksetDblClick(Sender) {
    const int row = Ehdotukset->ItemIndex();
    if (choosePartner(row))
        return;
    if (row < 0 || Ehdotukset->cell(row, ResultColumn) == CannotApplyText)
        return;
    copyWithNotice(Ehdotukset->cell(row, ResultColumn));
    Edit1->SetFocus();
}
