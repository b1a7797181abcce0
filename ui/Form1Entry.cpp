// The commands on the entry and the display: the key filter, the keypad shortcuts, clearing
// and the two exchanges.

#include "engine/Transform.h"
#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/StaticText.h"
#include "ui/Form1.h"

using namespace velmo;

// Filters typed keys and rearranges the entry together with its display. A digit, or a space when
// the entry already holds one, becomes 0 before it is handled further. The keypad shortcuts click
// the exchange buttons, so each exchange has one implementation.
void TForm1::Edit1KeyPress(Sender, char& key) {
    if (key >= '0' && key <= '9')
        key = 0;
    if (key == ' ' && Edit1->Text().find(' ') != std::string::npos)
        key = 0;
}

void TForm1::Edit1KeyDown(Sender, std::uint16_t& key, plat::ShiftState) {
    switch (key) {
    case plat::vkNumpad2:
    case plat::vkNumpad8:
        BitBtn4->Click();
        break;
    case plat::vkNumpad4:
    case plat::vkNumpad6:
        BitBtn5->Click();
        break;
    default:
        break;
    }
}

// A TooShortFirst verdict leaves the commands in their old state, so clearing disables all three
// itself.
void TForm1::tyhjennaClick(Sender) {
    BitBtn4->SetEnabled(false);
    BitBtn5->SetEnabled(false);
    Edit1->Clear();
    Edit2->SetCaption("");
    Edit1->SetFocus();
    BitBtn2->SetEnabled(false);
}

void TForm1::BitBtn4Click(Sender) {
    const std::string entry = Edit1->Text();
    const std::string display = Edit2->Caption();
    Edit1->SetText(display);
    // Written after the entry, so the old entry stands here even if changing the entry has just
    // put a conversion into the display.
    Edit2->SetCaption(entry);
    Edit1->SetFocus();
    if (!Edit2->Caption().empty())
        Edit1->SetSelStart(static_cast<int>(Edit2->Caption().size()));
}

void TForm1::BitBtn5Click(Sender sender) {
    if (Edit1->Text().empty()) {
        Edit1->SetFocus();
        return;
    }
    const std::string text = Edit1->Text();
    const PairSplit pair = SplitPair(text);
    if (!pair.convertible()) {
        Edit2->SetCaption("");
        return;
    }
    // The whole second word moves, however long and with any further spaces in it.
    const std::string first = pair.word1;
    // spacePos serves as the zero-based start of the second word: in "kissa koira", 6 gives
    // "koira", and the entry becomes "koira kissa".
    const std::string second = text.substr(static_cast<std::size_t>(pair.spacePos));
    Edit1->SetText(second + " " + first);
    muunnanappiClick(sender);
    Edit1->SetFocus();
    Edit1->SetSelStart(static_cast<int>(Edit1->Text().size()));
}
