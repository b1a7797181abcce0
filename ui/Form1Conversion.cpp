// The live conversion: every change of the entry converts it, and selects the row equal to it.

#include "engine/Transform.h"
#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/ListBox.h"
#include "platform/StaticText.h"
#include "ui/Form1.h"

using namespace velmo;

void TForm1::muunnanappiClick(Sender) {
    const PairSplit pair = SplitPair(Edit1->Text());
    switch (pair.verdict) {
    case PairVerdict::TooShortFirst:
        // The commands keep whatever state they had.
        Edit2->SetCaption("");
        return;
    case PairVerdict::TooShortSecond:
        BitBtn2->SetEnabled(false);
        BitBtn4->SetEnabled(false);
        BitBtn5->SetEnabled(false);
        Edit2->SetCaption("");
        return;
    case PairVerdict::Convertible:
        BitBtn2->SetEnabled(true);
        BitBtn4->SetEnabled(true);
        BitBtn5->SetEnabled(true);
        Edit2->SetCaption(pair.spoonerism());
        return;
    }
}

void TForm1::Edit1Change(Sender) {
    tyhjenna->SetEnabled(!Edit1->Text().empty());
    muunnanappi->Click();
    LocateEntryRow(Edit1->Text());
    UpdateRowIndicator();
    showSuggestions();
}

void TForm1::LocateEntryRow(const std::string& text) {
    const std::string wanted = text;
    // Rows exactly equal to the entry also compare equal to it, so they lie in the one run of
    // rows that the sorted list finds by halving. Of several, the last stays selected and first
    // visible: it is scrolled to and selected once, however many there are.
    const int last = ListBox1->Items.lastIndexOfExact(wanted);
    if (last >= 0) {
        ListBox1->SetTopIndex(last);
        ListBox1->SetItemIndex(last);
    }
}

void TForm1::UpdateRowIndicator() {
    rivi->SetCaption("Valittu rivi: " + std::to_string(ListBox1->ItemIndex() + 1));
}
