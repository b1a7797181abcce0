// The two commands of the "Tietoja" menu.

#include "platform/MessageDialog.h"
#include "ui/Form1.h"
#include "ui/Messages.h"

void TForm1::Tietojaohjelmasta1Click(Sender) {
    plat::MessageDlg(velmo::AboutText, plat::MsgKind::Warning, plat::MsgButtons::Ok);
}

void TForm1::Ohje1Click(Sender) {
    plat::MessageDlg(velmo::HelpText, plat::MsgKind::Confirmation, plat::MsgButtons::Ok);
}
