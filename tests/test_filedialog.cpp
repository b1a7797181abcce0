/*
 * Checks plat::FileDialog in two ways: with an answer handed in beforehand through setNextAnswer,
 * and with real Qt dialogs driven from inside Execute. The fixture makes a fresh folder of known
 * files for each test. Its run() sets a timer, calls Execute, and lets the test's callback inspect
 * and close the dialog while Execute is still waiting. The tests then compare Execute's result and
 * FileName with what a user's accept or cancel should leave. An answer has to be set before the
 * Execute that is to use it.
 */
#include "platform/FileDialog.h"
#include "platform/base/Exception.h"
#include "platform/text/Win1252.h"
#include "support/ModalBoxes.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using plat::FileDialog;

namespace {

TEST(FileDialogAnswer, TheSeamAnswersOnceAsTheDialogWould) {
    struct Case {
        const char* what;
        FileDialog::Mode mode;
        std::string defaultExt;
        std::optional<std::string> answer;
        bool accepted;
        std::string fileName; // afterwards
    };
    // In the folder row the only dot of "/koti.d/lista" belongs to the folder, so ".txt" is still
    // added; a search for a dot through the whole path would take the name as having an extension.
    const std::vector<Case> cases = {
        {"a full name", FileDialog::Mode::Open, "txt", "/koti/lista.txt", true, "/koti/lista.txt"},
        {"no extension", FileDialog::Mode::Save, "txt", "/koti/lista", true, "/koti/lista.txt"},
        {"a dot only in the folder", FileDialog::Mode::Save, "txt", "/koti.d/lista", true,
         "/koti.d/lista.txt"},
        {"another extension stays", FileDialog::Mode::Save, "txt", "/koti/lista.dat", true,
         "/koti/lista.dat"},
        {"no default extension", FileDialog::Mode::Open, "", "/koti/lista", true, "/koti/lista"},
        {"cancel", FileDialog::Mode::Open, "txt", std::nullopt, false, "vanha.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileDialog dialog(c.mode);
        dialog.DefaultExt = c.defaultExt;
        // The cancel row expects this name back, and the accepted rows expect it to be replaced.
        dialog.FileName = "vanha.txt";
        // Static, so the answer belongs to no one dialog; each row sets its own just before its
        // Execute.
        FileDialog::setNextAnswer(c.answer);
        EXPECT_EQ(dialog.Execute(), c.accepted);
        EXPECT_EQ(dialog.FileName, c.fileName);
    }
}

// Real dialogs in the offscreen platform, in a folder of known files.
class FileDialogTest : public ::testing::Test {
protected:
    // Deleted with its contents when the fixture goes, so no test sees files or folders another
    // one made.
    QTemporaryDir dir;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // LISTA2.TXT tells whether matching ignores case. notxt ends in "txt" without a dot, so it
        // tells the pattern *.txt from *txt.
        for (const char* name : {"lista.txt", "LISTA2.TXT", "muu.dat", "notxt"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Matches no pattern used here, yet must stay listed, since folders are how the user moves
        // about.
        ASSERT_TRUE(QDir(dir.path()).mkdir("alikansio"));
    }

    std::string dirPath() const { return plat::win1252::fromQt(dir.path()); }

    // Runs Execute(); once the dialog is up, check gets it and must close it.
    static bool run(FileDialog& dialog, const std::function<void(QFileDialog*)>& check) {
        bool seen = false;
        // Has to be set before Execute, which does not return until the dialog closes: the timer
        // fires in the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            QFileDialog* shown = nullptr;
            // Keeps handling events until the dialog is up or the wait times out. The result is
            // dropped because shown tells the same.
            static_cast<void>(QTest::qWaitFor([&] {
                shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                return shown != nullptr;
            }));
            seen = shown != nullptr;
            if (!shown)
                return;
            check(shown);
            // A failed ASSERT in check returns from check alone. Without the reject the dialog
            // would stay open and Execute would not return.
            if (shown->isVisible()) // check failed halfway
                shown->reject();
        });
        const bool result = dialog.Execute();
        EXPECT_TRUE(seen) << "no file dialog was shown";
        return result;
    }

    // The names the dialog lists, once the folder's listing has come in.
    static QSet<QString> listed(QFileDialog* shown, const QStringList& awaited) {
        // The object name Qt gives the list in its own widget dialog; a native dialog has no such
        // child to find.
        auto* view = shown->findChild<QListView*>("listView");
        if (view == nullptr) {
            // ASSERT macros need a function returning void, so the failure is recorded here and an
            // empty set returned.
            ADD_FAILURE() << "no list view";
            return {};
        }
        const auto names = [view] {
            QSet<QString> found;
            const QAbstractItemModel* model = view->model();
            // The model is a tree, and the shown folder is the view's root, so rows are counted
            // and read under that index.
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                found << model->index(row, 0, view->rootIndex()).data().toString();
            return found;
        };
        // A listing that takes in a name it should hide never settles on exactly these.
        const QSet<QString> all(awaited.begin(), awaited.end());
        // Qt reads the folder in the background, so the names are polled. After a timeout the test
        // goes on, and the caller can still say which names are missing or extra.
        EXPECT_TRUE(QTest::qWaitFor([&] { return names() == all; })) << "the listing is not the expected one";
        return names();
    }
};

TEST_F(FileDialogTest, ShowsTheDescriptionAndListsByThePatternWithoutCase) {
    struct Case {
        FileDialog::Mode mode;
        std::string filter;
        QString description;
        QStringList shownNames;
        QStringList hiddenNames;
    };
    // In the second row *txt would also let in "notxt", while *.txt hides it, so that one file
    // shows which pattern was used. The first row's *.TXT must still find lista.txt.
    const std::vector<Case> cases = {
        {FileDialog::Mode::Open,
         "Teksti tiedostot (*.txt)|*.TXT",
         "Teksti tiedostot (*.txt)",
         {"lista.txt", "LISTA2.TXT", "alikansio"},
         {"muu.dat", "notxt"}},
        // The bracket says *txt, but the pattern after the bar is what selects.
        {FileDialog::Mode::Save,
         "Teksti tiedostot (*txt)|*.txt",
         "Teksti tiedostot (*txt)",
         {"lista.txt", "LISTA2.TXT", "alikansio"},
         {"muu.dat", "notxt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        FileDialog dialog(c.mode);
        dialog.Filter = c.filter;
        dialog.DefaultExt = "txt";
        dialog.InitialDir = dirPath();
        dialog.FileName = "vanha.txt";
        const bool result = run(dialog, [&](QFileDialog* shown) {
            auto* combo = shown->findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->currentText(), c.description);
            EXPECT_EQ(combo->count(), 1);
            EXPECT_TRUE(shown->testOption(QFileDialog::DontUseNativeDialog));
            // AnyFile in Open mode too: a name that does not exist yet may be accepted.
            EXPECT_EQ(shown->fileMode(), QFileDialog::AnyFile);
            EXPECT_EQ(shown->defaultSuffix(), "txt");
            const bool save = c.mode == FileDialog::Mode::Save;
            EXPECT_EQ(shown->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            // Expected on when saving and off when opening, so Qt itself asks nothing before a
            // file is replaced.
            EXPECT_EQ(shown->testOption(QFileDialog::DontConfirmOverwrite), save);
            EXPECT_EQ(QDir(shown->directory()), QDir(dir.path()));

            const auto expectListing = [&] {
                const QSet<QString> names = listed(shown, c.shownNames);
                for (const QString& name : c.shownNames)
                    EXPECT_TRUE(names.contains(name)) << name.toStdString();
                for (const QString& name : c.hiddenNames)
                    EXPECT_FALSE(names.contains(name)) << name.toStdString();
            };
            expectListing();
            // The user picks the file type again, as from the drop-down list.
            emit combo->activated(0);
            // Setting the combo's index from code would not send the activated signals, so they
            // are sent by hand to make the dialog apply the filter anew.
            emit combo->textActivated(combo->currentText());
            // Choosing the type again must not fall back to the pattern in the description's
            // bracket, which would bring "notxt" into the second row's list.
            expectListing();
            shown->reject();
        });
        EXPECT_FALSE(result);
        EXPECT_EQ(dialog.FileName, "vanha.txt");
    }
}

TEST_F(FileDialogTest, ATypedNameIsAcceptedWithTheDefaultExtension) {
    struct Case {
        FileDialog::Mode mode;
        QString typed;
        std::string expected; // in the folder
    };
    // "uusi" and "lista" have no extension and get ".txt"; "muu.dat" keeps its own although the
    // filter would hide it.
    const std::vector<Case> cases = {
        {FileDialog::Mode::Open, "uusi", "uusi.txt"},   // need not exist
        {FileDialog::Mode::Save, "lista", "lista.txt"}, // exists: replaced without a question
        {FileDialog::Mode::Save, "muu.dat", "muu.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        FileDialog dialog(c.mode);
        dialog.Filter = "Teksti tiedostot (*.txt)|*.txt";
        dialog.DefaultExt = "txt";
        dialog.InitialDir = dirPath();
        bool asked = false;
        const bool result = run(dialog, [&](QFileDialog* shown) {
            auto* edit = shown->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            edit->setText(c.typed);
            // Should a question come up after all, note it and answer it.
            testing_support::answerModalBoxes(
                [&] { static_cast<QDialog*>(shown)->accept(); }, // as the Open or Save button does
                [&](QDialog* dialog) {
                    // Only message boxes count as a question. Rejecting the box keeps the test
                    // from hanging on it, and asked makes it fail afterwards.
                    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                        asked = true;
                        box->reject();
                    }
                });
        });
        EXPECT_FALSE(asked);
        EXPECT_TRUE(result);
        EXPECT_EQ(dialog.FileName, dirPath() + "/" + c.expected);
    }
}

TEST_F(FileDialogTest, StartsInTheFolderOfTheFileNameAndTheSeamIsUsedUp) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("toinen"));
    FileDialog dialog(FileDialog::Mode::Open);
    dialog.InitialDir = dirPath();
    // Gives FileName a folder other than InitialDir, so the next Execute shows which of the two
    // decides where the dialog starts.
    FileDialog::setNextAnswer(dirPath() + "/toinen/vanha.txt");
    ASSERT_TRUE(dialog.Execute());

    // The answer was for one Execute only: this one shows the dialog.
    const bool result = run(dialog, [&](QFileDialog* shown) {
        EXPECT_EQ(QDir(shown->directory()), QDir(dir.filePath("toinen")));
        auto* edit = shown->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "vanha.txt");
        shown->reject();
    });
    EXPECT_FALSE(result);
    // Cancelling the shown dialog leaves the name the first Execute set.
    EXPECT_EQ(dialog.FileName, dirPath() + "/toinen/vanha.txt");
}

} // namespace

// A name with letters the code page lacks is the file the user chose, in the system's bytes; only
// as text it shows "?" for them. A dialog that starts at such a name shows its folder and name.
TEST_F(FileDialogTest, ANameTheCodePageCannotHoldIsTheFileChosen) {
    // Cyrillic letters, none of which Windows-1252 has, so this folder can be reached only through
    // the native bytes.
    const QString folder = dir.filePath(QString::fromUtf8("тест"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (FileDialog::Mode mode : {FileDialog::Mode::Open, FileDialog::Mode::Save}) {
        FileDialog dialog(mode);
        dialog.Filter = "Teksti tiedostot (*.txt)|*.txt";
        dialog.DefaultExt = "txt";
        dialog.InitialDir = dirPath();
        EXPECT_TRUE(run(dialog, [](QFileDialog* shown) {
            shown->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromUtf8("Ωmega"));
            // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(shown)->accept();
        }));
        EXPECT_EQ(dialog.FileName.native(),
                  QFile::encodeName(dir.filePath(QString::fromUtf8("Ωmega.txt"))).toStdString());
        // The one letter Ω becomes one "?", though it takes two bytes in UTF-8.
        EXPECT_EQ(dialog.FileName.text(), dirPath() + "/?mega.txt");

        // Built from the system's bytes: made from text, the folder's letters would already be
        // lost and the dialog could not start there.
        dialog.FileName = plat::FilePath::fromNative(QFile::encodeName(folder + "/lista.txt").toStdString());
        EXPECT_TRUE(run(dialog, [&](QFileDialog* shown) {
            EXPECT_EQ(QDir(shown->directory()), QDir(folder));
            EXPECT_EQ(shown->findChild<QLineEdit*>("fileNameEdit")->text(), "lista.txt");
            static_cast<QDialog*>(shown)->accept();
        }));
        // Accepting without touching the name must give back the same bytes, so going through the
        // dialog loses nothing.
        EXPECT_EQ(dialog.FileName.native(), QFile::encodeName(folder + "/lista.txt").toStdString());
    }
}
