#pragma once
// The print dialog and the printer set-up dialog. Both edit the printer object's settings: on OK
// the choice becomes the printer's, on Cancel nothing changes.

#include <functional>
#include <set>
#include <string>

namespace plat {

struct PrinterSettings;

enum class PrintDialogOption {
    poPrintToFile,
    poPageNums,
    poSelection,
    poWarning,
    poHelp,
    poDisablePrintToFile
};

// Test aid for both dialogs: plays the user on the settings the dialog would show, returning
// whether they pressed OK.
using PrintDialogAnswer = std::function<bool(PrinterSettings&)>;

class PrintDialog {
public:
    std::string Name;
    std::set<PrintDialogOption> Options;

    // Shows the modal dialog for the selected printer, laid out by Options; true when the user
    // confirmed. Fails with "There is no default printer currently selected" before showing
    // anything when there is no printer, and after OK with "Printing in progress" during a job.
    bool Execute();

    // Test aid: the next Execute() shows nothing and answers as given; consumed once.
    static void setNextAnswer(PrintDialogAnswer answer);
};

class PrinterSetupDialog {
public:
    std::string Name;

    // Shows the modal dialog to choose the printer, its paper and orientation; fails as
    // PrintDialog::Execute does.
    bool Execute();

    // Test aid: the next Execute() shows nothing and answers as given; consumed once.
    static void setNextAnswer(PrintDialogAnswer answer);
};

} // namespace plat
