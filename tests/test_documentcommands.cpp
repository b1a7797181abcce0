// New, Open, Save and Save As on the real window, with real files.

#include "support/FormFixture.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/FileDialog.h"
#include "platform/ListBox.h"
#include "platform/Menu.h"
#include "platform/MessageDialog.h"
#include "platform/ProgressDialog.h"
#include "platform/StaticText.h"
#include "platform/files/FileOps.h"
#include "ui/ListDocument.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace testing_support;

namespace {

// Reads without text translation, so a test sees each "\r\n" as it lies on the disk. A file that
// can't be opened gives "<missing>", which keeps it apart from an empty file, whose answer is "".
std::string bytesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll().toStdString();
}

// Drives the form through its own buttons over a temporary folder. A command that brings up a
// dialog runs it inside press(), so the dialog's answer has to be queued before the button is
// pressed, as open() and saveAs() do.
class DocumentTest : public FormTest, protected TempFolder {
protected:
    void add(const std::string& entry) {
        form().Edit1->SetText(entry);
        press(form().BitBtn2);
    }
    // Each call also checks that the button and the menu item agree, so every test that asks for
    // the Save state tests that rule as well.
    bool saveEnabled() {
        EXPECT_EQ(form().BitBtn7->Enabled(), form().Tallenna1->Enabled()) << "one state for both";
        return form().BitBtn7->Enabled();
    }
    void open(const std::string& file) {
        plat::FileDialog::setNextAnswer(file);
        press(form().BitBtn6);
    }
    void saveAs(const std::string& file) {
        plat::FileDialog::setNextAnswer(file);
        press(form().BitBtn1);
    }
    // Gives a command, returning the text of the error box it ends in ("" when none).
    QString failing(const std::function<void()>& command) { return closeModalBox(command).text; }
};

} // namespace

// The rows are added in the reverse of their order and the name is given without an extension: the
// file must come out sorted, with "\r\n" after the last row too, and as lista.txt.
TEST_F(DocumentTest, SaveAsWritesTheExactBytesAndNamesTheWindow) {
    TForm1& f = form();
    add("CC DD");
    add("AA BB");
    saveAs(path("lista"));
    const std::string file = path("lista.txt");
    EXPECT_EQ(bytesOf(QString::fromStdString(file)), "AA BB\r\nCC DD\r\n");
    EXPECT_EQ(form().document->ListFileName, file);
    EXPECT_EQ(f.Caption(), file);
    EXPECT_FALSE(saveEnabled()); // Save As leaves Save as it was
}

// A list in a folder whose name has letters the code page lacks opens, saves and saves as where it
// is; only the window's caption shows those letters, as "?".
TEST_F(DocumentTest, AListInAFolderOfLettersBeyondTheCodePageOpensAndSaves) {
    const std::string russian = path("тест"); // the system's bytes: UTF-8, as this file is
    ASSERT_EQ(mkdir(russian.c_str(), 0700), 0);
    writeBytes(russian + "/lista.txt", "AA BB\r\n");
    const auto chosen = [](const std::string& file) {
        // The name goes in as the system's own bytes. The plain open() and saveAs() helpers pass a
        // string instead, which these tests use only for names without such letters.
        plat::FileDialog::setNextAnswer(plat::FilePath::fromNative(file));
    };
    chosen(russian + "/lista.txt");
    EXPECT_EQ(failing([&] { press(form().BitBtn6); }), "");
    EXPECT_EQ(rows(), std::vector<std::string>{"AA BB"});
    EXPECT_EQ(form().Caption(), path("\?\?\?\?/lista.txt"));
    add("CC DD");
    EXPECT_EQ(failing([&] { press(form().BitBtn7); }), "");
    EXPECT_EQ(readBytes(russian + "/lista.txt"), "AA BB\r\nCC DD\r\n");
    chosen(russian + "/uusi");
    EXPECT_EQ(failing([&] { press(form().BitBtn1); }), "");
    EXPECT_EQ(readBytes(russian + "/uusi.txt"), "AA BB\r\nCC DD\r\n");
    EXPECT_EQ(form().Caption(), path("\?\?\?\?/uusi.txt"));
    add("EE FF");
    EXPECT_EQ(failing([&] { press(form().BitBtn7); }), "");
    EXPECT_EQ(readBytes(russian + "/uusi.txt"), "AA BB\r\nCC DD\r\nEE FF\r\n");
    // The folder must still be the only entry: a save that went by the caption's form of the name
    // would have left something else beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QString::fromUtf8("тест")});
}

TEST_F(DocumentTest, OpenReplacesTheListSortedAndBlanksTheIndicator) {
    TForm1& f = form();
    // A bare "\n" and a "\r\n" both end a row, the empty line becomes an empty row and the
    // repeated row is kept, so five lines give five rows. Unlike Add, Open does not refuse a
    // repeat.
    writeBytes(path("in.txt"), "b\nA\r\n\r\nkala putki\r\nkala putki\0ignored");
    add("ZZ YY");
    open(path("in.txt"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"", "A", "b", "kala putki", "kala putki"}));
    // No row is selected after Open, which is why the row indicator below is blank.
    EXPECT_EQ(f.ListBox1->ItemIndex(), -1);
    EXPECT_EQ(f.Caption(), path("in.txt"));
    EXPECT_EQ(f.rivi->Caption(), "");
    EXPECT_FALSE(saveEnabled());
}

TEST_F(DocumentTest, SaveCommandTransitions) {
    // The steps share one form and run in order, each starting from the state the one before left.
    // A step put in or moved changes what the later ones should expect: "new" expects Save on only
    // because the removal before it turned it on.
    TForm1& f = form();
    // Each step and the Save state after it.
    struct Step {
        const char* what;
        std::function<void()> run;
        bool saveAfter;
    };
    writeBytes(path("a.txt"), "AA BB\r\n");
    const std::vector<Step> steps = {
        {"add without a file", [&] { add("KALA PUTKI"); }, false},
        {"save as", [&] { saveAs(path("b.txt")); }, false},
        {"add with a file", [&] { add("LALA PUTKI"); }, true},
        {"refused add",
         [&] {
             // The row is in the list already, so Add answers with a message box. Its answer must
             // be waiting before add() presses the button.
             plat::MessageDialog::setNextAnswer(plat::MsgResult::Ok);
             add("KALA PUTKI");
         },
         true},
        {"save as keeps it", [&] { saveAs(path("c.txt")); }, true},
        {"save", [&] { press(f.BitBtn7); }, false},
        {"remove answered No",
         [&] {
             f.ListBox1->SetItemIndex(0);
             plat::MessageDialog::setNextAnswer(plat::MsgResult::No);
             press(f.BitBtn3);
         },
         false},
        {"remove answered Yes",
         [&] {
             plat::MessageDialog::setNextAnswer(plat::MsgResult::Yes);
             press(f.BitBtn3);
         },
         true},
        {"new", [&] { press(f.BitBtn8); }, true},
        {"open", [&] { open(path("a.txt")); }, false},
        {"open cancelled",
         [&] {
             // No value stands for a cancelled file dialog.
             plat::FileDialog::setNextAnswer(std::nullopt);
             press(f.BitBtn6);
         },
         false},
        {"tick", [&] { tick(); }, false},
    };
    for (const auto& s : steps) {
        s.run();
        EXPECT_EQ(saveEnabled(), s.saveAfter) << s.what;
    }
    // c.txt was last written by the "save" step, when the list held both rows. The removal, New
    // and Open after it change only the window, so both rows are still in the file.
    EXPECT_EQ(bytesOf(dir.filePath("c.txt")), "KALA PUTKI\r\nLALA PUTKI\r\n");
}

TEST_F(DocumentTest, NewKeepsTheFileNameForTheNextSave) {
    TForm1& f = form();
    writeBytes(path("a.txt"), "AA BB\r\n");
    open(path("a.txt"));
    typeKeys("kusti polkee");
    press(f.BitBtn8);
    EXPECT_EQ(rows().size(), 0u);
    EXPECT_EQ(f.Edit1->Text(), "");
    // The caption goes back to the program's name while the document keeps its file name, so the
    // caption alone doesn't tell where the next Save will write.
    EXPECT_EQ(f.Caption(), "Velmo II");
    EXPECT_EQ(f.rivi->Caption(), "");
    EXPECT_EQ(form().document->ListFileName, path("a.txt"));
    add("CC DD");
    EXPECT_TRUE(saveEnabled());
    choose(f.Tallenna1);
    EXPECT_EQ(bytesOf(dir.filePath("a.txt")), "CC DD\r\n");
    // Save As proposes the file; removing the last row and saving writes 0 bytes.
    plat::MessageDialog::setNextAnswer(plat::MsgResult::Yes);
    f.ListBox1->SetItemIndex(0);
    press(f.BitBtn3);
    press(f.BitBtn7);
    // An empty list is saved as an empty file; had the file been deleted, bytesOf would give
    // "<missing>" here.
    EXPECT_EQ(bytesOf(dir.filePath("a.txt")), "");
    add("EE FF");
    plat::FileDialog::setNextAnswer(std::nullopt);
    choose(f.Tallennatiedostoon1);
    // The dialog was cancelled, so this name is the one the form proposed, not one chosen by the
    // user.
    EXPECT_EQ(f.SaveDialog1->FileName, path("a.txt"));
}

TEST_F(DocumentTest, OpenOfAFileThatReportsNoSizeShowsItsContent) {
    // Files under /proc report a size of 0 though reading them gives text, so an Open that trusted
    // the reported size would show an empty list.
    std::string version = bytesOf("/proc/version");
    ASSERT_FALSE(version.empty());
    // A row never holds its line end, so the expected text must lose it too.
    while (!version.empty() && (version.back() == '\n' || version.back() == '\r'))
        version.pop_back();
    ASSERT_TRUE(QFile::link("/proc/version", dir.filePath("version.txt")));
    open(path("version.txt"));
    EXPECT_EQ(rows(), std::vector<std::string>{version});
    // The list keeps the name of the link it was opened by, not that of the file the link leads
    // to.
    EXPECT_EQ(form().document->ListFileName, path("version.txt"));
}

TEST_F(DocumentTest, OpenFailuresChangeNothing) {
    TForm1& f = form();
    add("KALA PUTKI");
    saveAs(path("kept.txt"));
    add("LALA PUTKI");
    QDir().mkpath(dir.filePath("folder.txt"));
    const std::string other = path("other.txt");
    using plat::fileops::Step;
    // Another program's moves, just before Open's second read (the first takes the whole file).
    const auto meanwhile = [&](std::function<void()> action) {
        // The action is copied because the parameter is gone by the time the case runs; the path
        // is taken by reference, as it outlives the whole table.
        return [&other, action] {
            // An old time, so that a change made now shows in it.
            const timespec old[2] = {{946684800, 0}, {946684800, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, other.c_str(), old, 0), 0);
            plat::fileops::runBeforeNext(Step::Read, action, 1);
        };
    };
    // Holds the lock's descriptor from the case that takes it until the end of that turn of the
    // loop; -1 when no lock is held.
    int locker = -1;
    struct Case {
        const char* what;
        std::string file;
        std::function<void()> before;
        const char* message;
    };
    const Case cases[] = {
        {"missing", path("missing.txt"), [] {}, "Cannot open file "},
        {"a folder", path("folder.txt"), [] {}, "Cannot open file "},
        // The first read goes through, the next one fails as a failing disk would.
        {"a read failing midway", other, [] { plat::fileops::setNextFailure(Step::Read, EIO, 1); },
         "Cannot read file "},
        // Another program holds it locked to write it: not waited for.
        {"locked by another program", other,
         [&] {
             locker = ::open(other.c_str(), O_RDONLY);
             // An flock lock belongs to the open file, not to the process, so this one stands in
             // Open's way just as another program's would, though both are in the same process.
             ASSERT_EQ(flock(locker, LOCK_EX), 0);
         },
         "Cannot open file "},
        // The file changes while it is read.
        {"cut short while read", other, meanwhile([&] { ASSERT_EQ(truncate(other.c_str(), 3), 0); }),
         "Cannot read file "},
        {"rewritten while read", other,
         meanwhile([&] { writeBytes(path("other.txt"), "XX YY\r\nZZ WW\r\n"); }), "Cannot read file "},
        {"grown while read", other,
         meanwhile([&] { writeBytes(path("other.txt"), "AA BB\r\nCC DD\r\nEE FF\r\n"); }),
         "Cannot read file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh for each case, since the cases before may have changed it. It is 14 bytes
        // long: one case cuts it to 3, one makes it 21, and the rewritten one is again 14, so
        // there the size alone would not show the change.
        writeBytes(path("other.txt"), "AA BB\r\nCC DD\r\n");
        c.before();
        EXPECT_EQ(failing([&] { open(c.file); }), QString::fromStdString(c.message + c.file + "."));
        EXPECT_EQ(rows(), (std::vector<std::string>{"KALA PUTKI", "LALA PUTKI"}));
        EXPECT_EQ(form().document->ListFileName, path("kept.txt"));
        EXPECT_EQ(f.Caption(), path("kept.txt"));
        EXPECT_TRUE(saveEnabled());
        // The row added last is still selected; the indicator counts from 1, so LALA PUTKI, at
        // index 1, is row 2.
        EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: 2");
        // Closing the descriptor drops the lock, and the exchange puts back -1 so that the next
        // cases don't close the same number again.
        if (locker >= 0)
            ::close(std::exchange(locker, -1));
    }
}

TEST_F(DocumentTest, OpenReadsAFileOtherProgramsAreReading) {
    writeBytes(path("other.txt"), "AA BB\r\nCC DD\r\n");
    const int reader = ::open(path("other.txt").c_str(), O_RDONLY);
    // A shared lock, held all through the Open. It would clash with an exclusive one, so Open must
    // not ask for that merely to read.
    ASSERT_EQ(flock(reader, LOCK_SH), 0);
    EXPECT_EQ(failing([&] { open(path("other.txt")); }), "");
    EXPECT_EQ(rows(), (std::vector<std::string>{"AA BB", "CC DD"}));
    ::close(reader);
}

TEST_F(DocumentTest, ACancelledOpenChangesNothingAndSaysNothing) {
    TForm1& f = form();
    add("KALA PUTKI");
    saveAs(path("kept.txt"));
    add("LALA PUTKI");
    writeBytes(path("other.txt"), "AA BB\r\nCC DD\r\n");
    // Queued only after saveAs, because saves show a progress box as well and the earlier one
    // would have taken this answer.
    plat::ProgressDialog::setNextAnswer(plat::ProgressAnswer::Cancel);
    EXPECT_EQ(failing([&] { open(path("other.txt")); }), "");
    EXPECT_EQ(rows(), (std::vector<std::string>{"KALA PUTKI", "LALA PUTKI"}));
    EXPECT_EQ(form().document->ListFileName, path("kept.txt"));
    EXPECT_EQ(f.Caption(), path("kept.txt"));
    EXPECT_TRUE(saveEnabled());
    EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: 2");
    // The same file opens when it is let be.
    open(path("other.txt"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"AA BB", "CC DD"}));
}

TEST_F(DocumentTest, SavesRunInOpensProgressBoxAndAStoppedOneKeepsTheOldFile) {
    TForm1& f = form();
    add("KALA PUTKI");
    saveAs(path("kept.txt"));
    // Without a recorded box this falls back to an empty record, so the checks below fail with a
    // message instead of reading a missing value.
    const plat::ProgressRecord asked = plat::ProgressDialog::last().value_or(plat::ProgressRecord{});
    EXPECT_EQ(asked.caption, "Velmo2");
    EXPECT_EQ(asked.text, path("kept.txt"));
    const std::string old = bytesOf(dir.filePath("kept.txt"));
    add("LALA PUTKI");

    // Ctrl+S, stopped from the box: the file, the Save command and the focus as before.
    plat::ProgressDialog::setNextAnswer(plat::ProgressAnswer::Cancel);
    EXPECT_EQ(failing([&] { press(f.BitBtn7); }), "");
    EXPECT_EQ(bytesOf(dir.filePath("kept.txt")), old);
    EXPECT_TRUE(saveEnabled());
    // Hidden files are listed too, so a temporary left by the stopped save would show here under
    // any name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.txt"});

    // Save As, stopped: the window keeps its file.
    plat::ProgressDialog::setNextAnswer(plat::ProgressAnswer::Cancel);
    EXPECT_EQ(failing([&] { saveAs(path("other.txt")); }), "");
    EXPECT_EQ(f.document->ListFileName, path("kept.txt"));
    EXPECT_EQ(f.Caption(), path("kept.txt"));
    EXPECT_EQ(bytesOf(dir.filePath("other.txt")), "<missing>");

    // Let be, the same Save goes through.
    press(f.BitBtn7);
    EXPECT_EQ(bytesOf(dir.filePath("kept.txt")), "KALA PUTKI\r\nLALA PUTKI\r\n");
    EXPECT_FALSE(saveEnabled());
}

TEST_F(DocumentTest, SaveFailuresKeepTheOldFile) {
    TForm1& f = form();
    add("KALA PUTKI");
    saveAs(path("a.txt"));
    add("LALA PUTKI");
    const std::string old = bytesOf(dir.filePath("a.txt"));

    // Only the file is made read-only. Renaming a new file over it needs write permission just for
    // the folder, so a save done that way has to look at the old file's own permissions to refuse.
    QFile::setPermissions(dir.filePath("a.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(failing([&] { press(f.BitBtn7); }),
              QString::fromStdString("Cannot create file " + path("a.txt") + "."));
    EXPECT_EQ(bytesOf(dir.filePath("a.txt")), old);
    EXPECT_TRUE(saveEnabled());

    const std::string nowhere = path("no/such/folder/b.txt");
    EXPECT_EQ(failing([&] { saveAs(nowhere); }),
              QString::fromStdString("Cannot create file " + nowhere + "."));
    // The name changes only once the save has gone through; otherwise the next Save would go to a
    // folder that doesn't exist.
    EXPECT_EQ(form().document->ListFileName, path("a.txt"));
    EXPECT_EQ(f.Caption(), path("a.txt"));
    EXPECT_EQ(f.SaveDialog1->FileName, nowhere); // kept for the next Save As
}

TEST_F(DocumentTest, AFullDiskKeepsTheOldFile) {
    TForm1& f = form();
    const QString small = dir.filePath("small");
    QDir().mkpath(small);
    SmallDisk disk(small.toStdString(), "16k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small filesystem here";
    const std::string file = (small + "/full.txt").toStdString();
    add("KALA PUTKI");
    saveAs(file);
    const std::string old = bytesOf(QString::fromStdString(file));
    std::vector<std::string> big;
    for (int i = 0; i < 2000; ++i)
        big.push_back("RIVI NUMERO " + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i));
    // Each row takes 16 to 19 bytes with its line end, nearly 37,000 bytes in all, far more than
    // the 16k disk can hold.
    f.ListBox1->Items.Assign({big.begin(), big.end()});
    // Adding a row while the list has a file turns Save on, which the press below needs.
    add("ZZ YY");
    EXPECT_EQ(failing([&] { press(f.BitBtn7); }), "Stream write error.");
    EXPECT_EQ(bytesOf(QString::fromStdString(file)), old);
    EXPECT_TRUE(saveEnabled());
}

// Open and Save As start in the open list's folder, else in the user's home, never in the
// program's own folder.
TEST_F(DocumentTest, TheFileDialogsStartInTheListsFolderElseAtHome) {
    TForm1& f = form();
    // The folder the real dialog shows once the button is pressed; the dialog is then cancelled.
    auto startsIn = [&](plat::BitBtn* button) {
        // Stays empty if no file dialog comes up, so the comparison with a folder then fails. No
        // answer is queued beforehand, as the real dialog must open for its folder to be read.
        QString shown;
        answerModalBoxes([&] { press(button); },
                         [&](QDialog* d) {
                             if (auto* dialog = qobject_cast<QFileDialog*>(d)) {
                                 shown = dialog->directory().absolutePath();
                                 dialog->reject();
                             }
                         });
        return shown;
    };
    const QString home = QDir::homePath();
    ASSERT_TRUE(QDir(dir.path()).mkdir("a") && QDir(dir.path()).mkdir("b"));
    writeBytes(path("a/lista.txt"), "AA BB\r\n");

    EXPECT_EQ(startsIn(f.BitBtn6), home) << "no list";
    open(path("a/lista.txt"));
    EXPECT_EQ(startsIn(f.BitBtn6), dir.filePath("a")) << "an opened list";
    EXPECT_EQ(startsIn(f.BitBtn1), dir.filePath("a")) << "an opened list";
    saveAs(path("b/toinen.txt"));
    EXPECT_EQ(startsIn(f.BitBtn6), dir.filePath("b")) << "a list saved elsewhere";
    EXPECT_EQ(startsIn(f.BitBtn1), dir.filePath("b")) << "a list saved elsewhere";
    // The file goes first, since rmdir removes only an empty folder. The document still names the
    // file in it, so the dialogs must notice that the folder is gone.
    ASSERT_TRUE(QFile::remove(dir.filePath("b/toinen.txt")) && QDir(dir.path()).rmdir("b"));
    EXPECT_EQ(startsIn(f.BitBtn1), home) << "the list's folder gone";
    EXPECT_EQ(startsIn(f.BitBtn6), home) << "the list's folder gone";
}
