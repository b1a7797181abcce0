#pragma once
// The print dialog and the printer set-up dialog. Both edit the printer object's settings: on OK
// the choice becomes the printer's, on Cancel nothing changes.

#include "platform/Control.h"

#include <functional>
#include <set>
#include <string>

namespace plat {

class Form;
struct PrinterSettings;

enum class PrintDialogOption {
    poPrintToFile,
    poPageNums,
    poSelection,
    poWarning,
    poHelp,
    poDisablePrintToFile
};

// The answer of a dialog's test seam: plays the user on the settings the dialog would show,
// returning whether they pressed OK.
using PrintDialogAnswer = std::function<bool(PrinterSettings&)>;

class PrintDialog : public Object {
public:
    PrintDialog() = default;
    // One of a form's components, owned by the form.
    PrintDialog(Form&, const std::string& name) { Name = name; }
    std::set<PrintDialogOption> Options;

    // Shows the modal dialog for the selected printer, laid out by Options; true when the user
    // confirmed. Fails with "There is no default printer currently selected" before showing
    // anything when there is no printer (or as Printer::settings fails otherwise), and after OK
    // with "Printing in progress" during a job.
    bool Execute();

    // The test seam, in the style of every modal service of the platform: the next Execute()
    // shows nothing and answers as given, consumed once; dropNextAnswer discards one not taken
    // and says whether there was one.
    static void setNextAnswer(PrintDialogAnswer answer);
    static bool dropNextAnswer();
};

class PrinterSetupDialog : public Object {
public:
    PrinterSetupDialog() = default;
    // One of a form's components, owned by the form.
    PrinterSetupDialog(Form&, const std::string& name) { Name = name; }

    // Shows the modal dialog to choose the printer, its paper and orientation; fails as
    // PrintDialog::Execute does.
    bool Execute();

    // The test seam, in the style of every modal service of the platform: the next Execute()
    // shows nothing and answers as given, consumed once; dropNextAnswer discards one not taken
    // and says whether there was one.
    static void setNextAnswer(PrintDialogAnswer answer);
    static bool dropNextAnswer();
};

} // namespace plat
