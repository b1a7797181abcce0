// The parts of the window's behaviour that belong to no single command: start-up, the hint
// routing, the 20 ms refresh and shutdown.

#include "platform/Application.h"
#include "platform/BitBtn.h"
#include "platform/Clipboard.h"
#include "platform/Graphics.h"
#include "platform/ListBox.h"
#include "platform/Menu.h"
#include "platform/StaticText.h"
#include "platform/StatusBar.h"
#include "ui/Form1.h"
#include "ui/ListDocument.h"

// Sets the window's starting state, then keeps the status line and the list commands current while
// it runs. FormCreate empties the file name and routes application hints to ApplicationHint; the
// handler captures this window, so it must not be called after the window is gone.
void TForm1::FormCreate(Sender) {
    document->ListFileName.clear();
    plat::Application::instance().OnHint = [this](Sender s) { ApplicationHint(s); };
    SetCaption("Velmo II");
    Image1->loadBitmapResource("velmokuva");
}

void TForm1::FormDestroy(Sender) {
    plat::Clipboard::Clear();
}

// Polls the row count, so code that changes the list need not touch these commands. Save is not
// among them: its state goes through document->setSaveEnabled.
void TForm1::Timer1Timer(Sender) {
    Label2->SetCaption("Rivien m\xE4\xE4r\xE4: " + std::to_string(ListBox1->Items.Count()));
    if (ListBox1->Items.Count() != 0) {
        Tallennatiedostoon1->SetEnabled(true);
        BitBtn3->SetEnabled(true);
        BitBtn1->SetEnabled(true);
        BitBtn8->SetEnabled(true);
    } else {
        BitBtn3->SetEnabled(false);
        BitBtn1->SetEnabled(false);
        BitBtn8->SetEnabled(false);
        Tallennatiedostoon1->SetEnabled(false);
    }
}

void TForm1::Sulje1Click(Sender) {
    plat::Application::instance().Terminate();
}

// A hint replaces whatever the status line held, including a row's preview or the copy notice.
void TForm1::ApplicationHint(Sender) {
    SB1->SetSimpleText(plat::Application::instance().Hint());
}
