// Printing: the printer set-up dialog, and every row of the list on paper, one a line, in the
// list's order and the list's font at 10 points.

#include "platform/ListBox.h"
#include "platform/MessageDialog.h"
#include "platform/print/PrintDialogs.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterText.h"
#include "ui/Form1.h"
#include "ui/Messages.h"

using plat::PrintDialogOption;

void TForm1::Tulostimenasetukset1Click(Sender) {
    PrinterSetupDialog1->Execute();
}

void TForm1::Tulosta1Click(Sender) {
    if (ListBox1->Items.Count() == 0) {
        plat::MessageDlg(velmo::MsgEmptyPrintList, plat::MsgKind::Information, plat::MsgButtons::Ok);
        return;
    }
    PrintDialog1->Options = {PrintDialogOption::poWarning, PrintDialogOption::poHelp};
    if (!PrintDialog1->Execute())
        return;
    plat::PrinterTextFile prn;
    plat::AssignPrn(prn);
    // Whatever happens once the job may have started, it is ended before the failure goes on.
    try {
        plat::Rewrite(prn);
        plat::printer().canvas().SetFont(ListBox1->Font());
        plat::printer().canvas().setFontSize(10);
        const int n = ListBox1->Items.Count();
        for (int i = 0; i < n; ++i)
            plat::Writeln(prn, ListBox1->Items[i]);
    } catch (...) {
        plat::CloseFile(prn);
        throw;
    }
    plat::CloseFile(prn);
}
