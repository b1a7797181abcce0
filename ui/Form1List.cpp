// The phrase list commands: add the entry, remove the selected row, preview and copy a row.

#include "engine/Transform.h"
#include "platform/BitBtn.h"
#include "platform/Clipboard.h"
#include "platform/Edit.h"
#include "platform/ListBox.h"
#include "platform/MessageDialog.h"
#include "platform/StatusBar.h"
#include "ui/Form1.h"
#include "ui/ListDocument.h"
#include "ui/Messages.h"

using namespace velmo;
using plat::MessageDlg;
using plat::MsgButtons;
using plat::MsgKind;

// Moves phrases between the entry, the list and the clipboard, and reports on the status line. An
// empty entry or one already in the list is refused with a message, and document->rowsChanged()
// runs only when a row was really added or removed. Adding and removing both end by refreshing the
// row indicator, whatever the outcome.
void TForm1::BitBtn2Click(Sender sender) {
    if (Edit1->Text().empty()) {
        MessageDlg(MsgEmptyEntry, MsgKind::Information, MsgButtons::Ok);
    } else if (ListBox1->Items.IndexOf(Edit1->Text()) >= 0) {
        MessageDlg(MsgRepeatedRow, MsgKind::Information, MsgButtons::Ok);
    } else {
        // The row is added before tyhjennaClick empties the entry it is read from; Add's return
        // value tells where the row landed.
        const int row = ListBox1->Items.Add(Edit1->Text());
        ListBox1->SetItemIndex(row);
        tyhjennaClick(sender);
        ListBox1->SetTopIndex(ListBox1->ItemIndex());
        document->rowsChanged();
        BitBtn2->SetEnabled(false);
    }
    Edit1->SetFocus();
    UpdateRowIndicator();
}

void TForm1::BitBtn3Click(Sender) {
    // ItemIndex is negative with no row selected, which the indicator shows as row 0.
    if (ListBox1->ItemIndex() < 0) {
        MessageDlg(MsgNoSelection, MsgKind::Information, MsgButtons::Ok);
        Edit1->SetFocus();
    } else {
        const auto answer = MessageDlg(RemoveQuestion(ListBox1->Items[ListBox1->ItemIndex()]),
                                       MsgKind::Confirmation, MsgButtons::YesNo);
        if (answer == plat::MsgResult::Yes) {
            ListBox1->Items.Delete(ListBox1->ItemIndex());
            document->rowsChanged();
        }
        Edit1->SetFocus();
    }
    UpdateRowIndicator();
}

void TForm1::ListBox1Click(Sender) {
    UpdateRowIndicator();
    SB1->SetSimpleText(" ");
    // Splits the row as the live conversion splits the entry, so the preview matches what the
    // display would show for it.
    const PairSplit row = SplitPair(ListBox1->Items[ListBox1->ItemIndex()]);
    if (!row.convertible()) {
        SB1->SetSimpleText("");
        return;
    }
    SB1->SetSimpleText(" Sananmuunnoksena: " + row.spoonerism());
}

void TForm1::ListBox1DblClick(Sender) {
    copyWithNotice(ListBox1->Items[ListBox1->ItemIndex()]);
    Edit1->SetFocus();
}

// The notice follows the copy, so a copy that throws is not announced as done.
void TForm1::copyWithNotice(const std::string& text) {
    plat::Clipboard::SetAsText(text);
    SB1->SetSimpleText("Leikep\xF6yd\xE4lle kopioitu \"" + text + "\"");
}
