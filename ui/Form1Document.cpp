// The list document: New, Open, Save and Save As, the file name and the window caption.

#include "formats/ListFile.h"
#include "platform/Application.h"
#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/FileDialog.h"
#include "platform/ListBox.h"
#include "platform/Menu.h"
#include "platform/ProgressDialog.h"
#include "platform/StaticText.h"
#include "platform/rowstore/RowStore.h"
#include "ui/Form1.h"
#include "ui/ListDocument.h"

#include <memory>

namespace {

// Written on a thread of its own while the window keeps painting, with Open's box when it takes
// long. False when the user stopped it: the old file stays as it was.
bool saveRows(const plat::ListItems& items, const plat::FilePath& path) {
    try {
        plat::ProgressDialog::run(
            plat::Application::instance().Title(), path.text(),
            [&](plat::Progress& progress) { velmo::saveListFile(path, items.store(), &progress); });
    } catch (const plat::Cancelled&) {
        return false;
    }
    return true;
}

} // namespace

void TForm1::openListFile(const plat::FilePath& path) {
    // Read and sorted whole on a thread of its own before anything changes: a failure or a
    // cancel leaves the list as it was.
    std::unique_ptr<plat::RowStore> rows;
    try {
        plat::ProgressDialog::run(
            plat::Application::instance().Title(), path.text(),
            [&](plat::Progress& progress) { rows = velmo::loadListFile(path, &progress); });
    } catch (const plat::Cancelled&) {
        Edit1->SetFocus();
        return;
    }
    ListBox1->Items.assignStore(std::move(rows));
    document->ListFileName = path;
    SetCaption(document->ListFileName.text());
    Edit1->SetFocus();
    document->setSaveEnabled(false);
    rivi->SetCaption("");
}

void TForm1::BitBtn8Click(Sender) {
    tyhjenna->Click();
    ListBox1->Clear();
    SetCaption("Velmo II");
    rivi->SetCaption("");
    Edit1->SetFocus();
}

void TForm1::BitBtn6Click(Sender) {
    OpenDialog1->InitialDir = plat::startFolder(document->ListFileName);
    OpenDialog1->FileName.clear(); // the last file opened would start in its own folder
    if (!OpenDialog1->Execute()) {
        Edit1->SetFocus();
        return;
    }
    openListFile(OpenDialog1->FileName);
}

void TForm1::BitBtn7Click(Sender) {
    if (!saveRows(ListBox1->Items, document->ListFileName)) {
        Edit1->SetFocus();
        return;
    }
    document->setSaveEnabled(false);
    Edit1->SetFocus();
}

void TForm1::BitBtn1Click(Sender) {
    SaveDialog1->InitialDir = plat::startFolder(document->ListFileName);
    SaveDialog1->DefaultExt = "txt";
    if (!document->ListFileName.empty())
        SaveDialog1->FileName = document->ListFileName;
    if (!SaveDialog1->Execute()) {
        Edit1->SetFocus();
        return;
    }
    if (!saveRows(ListBox1->Items, SaveDialog1->FileName)) {
        Edit1->SetFocus();
        return;
    }
    document->ListFileName = SaveDialog1->FileName;
    SetCaption(document->ListFileName.text());
    Edit1->SetFocus();
}
