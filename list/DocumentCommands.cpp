// The list document: New, Open, Save and Save As, the file name and the window caption.

#include "list/ListDocument.h"
#include "list/ListFile.h"
#include "platform/Application.h"
#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/FileDialog.h"
#include "platform/ListBox.h"
#include "platform/Menu.h"
#include "platform/ProgressDialog.h"
#include "platform/StaticText.h"
#include "platform/rowstore/RowStore.h"
#include "platform/text/Win1252.h"
#include "ui/Form1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmo {

std::string ListFileName;

namespace {

void saveRows(const plat::ListItems& items, const std::string& path) {
    saveListFile(path, items);
}

} // namespace

void SetSaveCommandEnabled(TForm1& form, bool enabled) {
    form.Tallenna1->SetEnabled(enabled);
    form.BitBtn7->SetEnabled(enabled);
}

void OpenListFile(TForm1& form, const std::string& path) {
    // Read and sorted whole on a thread of its own before anything changes: a failure or a
    // cancel leaves the list as it was.
    std::unique_ptr<plat::RowStore> rows;
    try {
        plat::ProgressDialog::run(plat::Application::instance().Title(), path,
                                  [&](plat::Progress& progress) { rows = loadListFile(path, &progress); });
    } catch (const plat::Cancelled&) {
        form.Edit1->SetFocus();
        return;
    }
    form.ListBox1->Items.assignStore(std::move(rows));
    ListFileName = path;
    form.SetCaption(ListFileName);
    form.Edit1->SetFocus();
    SetSaveCommandEnabled(form, false);
    form.rivi->SetCaption("");
}

std::string programFolder() {
    // An installed program's folder is the system's: the user's own folder stands in for it.
    const QString dir = QCoreApplication::applicationDirPath();
    if (QFileInfo(dir).isWritable())
        return plat::win1252::fromQt(QDir::toNativeSeparators(dir));
    return plat::win1252::fromQt(QDir::homePath());
}

} // namespace velmo

using namespace velmo;

void TForm1::BitBtn8Click(Sender) {
    tyhjenna->Click();
    ListBox1->Clear();
    SetCaption("Velmo II");
    rivi->SetCaption("");
    Edit1->SetFocus();
}

void TForm1::BitBtn6Click(Sender) {
    OpenDialog1->InitialDir = programFolder();
    if (!OpenDialog1->Execute()) {
        Edit1->SetFocus();
        return;
    }
    OpenListFile(*this, OpenDialog1->FileName);
}

void TForm1::BitBtn7Click(Sender) {
    saveRows(ListBox1->Items, ListFileName);
    SetSaveCommandEnabled(*this, false);
    Edit1->SetFocus();
}

void TForm1::BitBtn1Click(Sender) {
    SaveDialog1->InitialDir = programFolder();
    SaveDialog1->DefaultExt = "txt";
    if (!ListFileName.empty())
        SaveDialog1->FileName = ListFileName;
    if (!SaveDialog1->Execute()) {
        Edit1->SetFocus();
        return;
    }
    saveRows(ListBox1->Items, SaveDialog1->FileName);
    ListFileName = SaveDialog1->FileName;
    SetCaption(ListFileName);
    Edit1->SetFocus();
}
