// Qt's own dialogs in the program: they keep no settings, take a typed wildcard as a filter, and
// speak Finnish whatever the desktop's locale (the suite runs in C too), and so do the platform's
// own dialogs where Qt's have the same words, while the program's own texts stay as they are.

#include "platform/FileDialog.h"
#include "platform/MessageDialog.h"
#include "platform/ProgressDialog.h"
#include "platform/base/Exception.h"
#include "platform/base/Progress.h"
#include "platform/text/Win1252.h"
#include "support/Text.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using plat::FileDialog;

namespace {

// Opens the program's file, message and progress dialogs for real and answers them from code. The
// calls under test block until their box closes, so a timer is armed before each of them, and its
// handler runs inside the call, where it finds the box, reads or types, and closes it. For file
// dialogs the fixture's run() does this and hands the box to the test's own function; the message
// and progress tests arm their own timers. Handlers leave what they saw in locals captured by
// reference, to be checked once the call has returned.
class QtDialogsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The steps of the wildcard test rest on these names: two start with an l in different
        // case, one falls outside the dialog's *.txt filter, and one has a second letter for a ?
        // to match.
        for (const char* name : {"lista.txt", "LISTA2.TXT", "muu.dat", "aamu.txt"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(dir.path()).mkdir("alikansio"));
    }

    // Runs Execute(); once the dialog is up, act gets it. A dialog left open is cancelled.
    bool run(FileDialog& dialog, const std::function<void(QFileDialog*)>& act) {
        bool seen = false;
        // Must be armed before Execute(), which does not return while the dialog is up. The wait
        // inside goes on handling events until the active modal widget is a file dialog, or gives
        // up after Qt's default of five seconds, leaving shown null.
        QTimer::singleShot(0, [&] {
            QFileDialog* shown = nullptr;
            static_cast<void>(QTest::qWaitFor([&] {
                shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                return shown != nullptr;
            }));
            seen = shown != nullptr;
            if (!shown)
                return;
            act(shown);
            // A failed ASSERT in act returns from act alone and may leave the dialog open; without
            // this Execute() would never return and the suite would hang.
            if (shown->isVisible())
                shown->reject();
        });
        const bool result = dialog.Execute();
        EXPECT_TRUE(seen) << "no file dialog was shown";
        return result;
    }

    FileDialog openDialog() {
        FileDialog d(FileDialog::Mode::Open);
        d.Filter = "Teksti tiedostot (*.txt)|*.txt";
        d.DefaultExt = "txt";
        d.InitialDir = plat::win1252::fromQt(dir.path());
        return d;
    }

    // Reads the names from the view's model, not from the disk, so entries hidden by a filter are
    // missing. A set, since the order does not matter here. Without the view it is empty, which
    // equals none of the expected listings, so the wait for them fails.
    static QSet<QString> listing(QFileDialog* shown) {
        auto* view = shown->findChild<QListView*>("listView");
        QSet<QString> found;
        if (!view)
            return found;
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            found << model->index(row, 0, view->rootIndex()).data().toString();
        return found;
    }
};

} // namespace

TEST_F(QtDialogsTest, TheFileDialogKeepsNoSettings) {
    // The run has a home of its own, so that what a fault writes is seen here, not in the user's.
    ASSERT_TRUE(QDir::homePath().startsWith(QDir::tempPath())) << QDir::homePath().toStdString();
    FileDialog open = openDialog();
    EXPECT_TRUE(run(open, [](QFileDialog* shown) {
        shown->findChild<QLineEdit*>("fileNameEdit")->setText("uusi");
        // QFileDialog declares accept() protected, while in QDialog it is a public slot. The call
        // is virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(shown)->accept();
    }));
    FileDialog save(FileDialog::Mode::Save);
    save.InitialDir = plat::win1252::fromQt(dir.filePath("alikansio"));
    EXPECT_FALSE(run(save, [](QFileDialog* shown) { shown->reject(); }));

    QStringList written;
    // Looks only at files directly in the two folders, not below them. Hidden ones count, as
    // settings in a home often start with a dot.
    for (const QString& root : {QDir::homePath(), qEnvironmentVariable("XDG_CONFIG_HOME")})
        for (const QFileInfo& f : QDir(root).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            written << f.absoluteFilePath();
    // A missing folder would also list no files, and the two checks below would then pass without
    // telling anything.
    EXPECT_TRUE(QFile::exists(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).path()));
    EXPECT_FALSE(QFile::exists(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("QtProject.conf")));
    EXPECT_TRUE(written.isEmpty()) << written.join(", ").toStdString();
}

TEST_F(QtDialogsTest, AWildcardInTheNameFiltersTheListing) {
    FileDialog d = openDialog();
    struct Step {
        const char* typed;
        QSet<QString> listed;
    };
    // Each wildcard replaces the filter before it instead of narrowing it: *.dat shows a file that
    // the dialog's own *.txt hides, and l* then brings lista.txt back. The folder stays in every
    // listing, as name filters leave folders alone.
    const std::vector<Step> steps = {
        {"*.dat", {"muu.dat", "alikansio"}},
        {"l*", {"lista.txt", "LISTA2.TXT", "alikansio"}},
        {"*", {"lista.txt", "LISTA2.TXT", "muu.dat", "aamu.txt", "alikansio"}},
        {"a?mu.*", {"aamu.txt", "alikansio"}},
    };
    const bool accepted = run(d, [&](QFileDialog* shown) {
        auto* edit = shown->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.typed);
            edit->setText(QString::fromLatin1(s.typed));
            QTest::keyClick(edit, Qt::Key_Return);
            ASSERT_TRUE(shown->isVisible()) << "the wildcard was taken for a file name";
            // The file system model tells of its changes through the event loop, so the listing
            // may settle some time after the key press.
            EXPECT_TRUE(QTest::qWaitFor([&] { return listing(shown) == s.listed; }))
                << QStringList(listing(shown).values()).join(", ").toStdString();
        }
        // A folder before the wildcard is entered.
        edit->setText("alikansio/*.txt");
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(shown->isVisible());
        EXPECT_EQ(QDir(shown->directory()), QDir(dir.filePath("alikansio")));
        shown->reject();
    });
    EXPECT_FALSE(accepted);
    // An asterisk or a question mark is allowed in a Unix file name, so a wildcard taken literally
    // could have made such a file.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        EXPECT_FALSE(name.contains('*') || name.contains('?')) << name.toStdString();
}

TEST_F(QtDialogsTest, QtDialogsSpeakFinnish) {
    FileDialog d = openDialog();
    run(d, [this](QFileDialog* shown) {
        EXPECT_EQ(shown->windowTitle(), QString::fromUtf8("Avaa"));
        auto* label = shown->findChild<QLabel*>("fileNameLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8("Tiedosto&nimi:"));
        auto* buttons = shown->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("Peru"));
        // The detailed view's type column, of a folder and of a text file.
        auto* model = shown->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        auto type = [&](const char* name) {
            return model->index(dir.filePath(QString::fromLatin1(name)), 2).data().toString();
        };
        // The model gathers file details on another thread, and the type column can be empty until
        // they arrive.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !type("alikansio").isEmpty() && !type("lista.txt").isEmpty(); }));
        EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("Tyyppi"));
        EXPECT_EQ(type("alikansio"), QString::fromUtf8("Kansio"));
        EXPECT_EQ(type("lista.txt"), QString::fromUtf8("perustekstiasiakirja"));
    });
    // An entry field's own menu.
    QLineEdit entry;
    // createStandardContextMenu() leaves the menu to its caller to delete.
    const std::unique_ptr<QMenu> menu(entry.createStandardContextMenu());
    QStringList items;
    // An action's text may carry its shortcut after a tab, as in "&Kumoa\tCtrl+Z"; only the part
    // before the tab is compared.
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            items << a->text().section(u'\t', 0, 0);
    EXPECT_EQ(items, (QStringList{"&Kumoa", "&Tee uudelleen", "L&eikkaa", "K&opioi",
                                  QString::fromUtf8("&Liitä"), "Poista", "Valitse kaikki"}));
}

TEST_F(QtDialogsTest, TheProgramsOwnDialogTextsStayAsTheyAre) {
    struct Case {
        plat::MsgKind kind;
        plat::MsgButtons buttons;
        QString caption;
        QStringList buttonTexts;
    };
    const std::vector<Case> cases = {
        {plat::MsgKind::Warning, plat::MsgButtons::Ok, "Warning", {"OK"}},
        {plat::MsgKind::Information, plat::MsgButtons::Ok, "Information", {"OK"}},
        {plat::MsgKind::Confirmation, plat::MsgButtons::YesNo, "Confirm", {"&Yes", "&No"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        QString caption;
        QStringList texts;
        QTimer::singleShot(0, [&] {
            QWidget* box = nullptr;
            static_cast<void>(
                QTest::qWaitFor([&] { return (box = QApplication::activeModalWidget()) != nullptr; }));
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            auto buttons = box->findChildren<QPushButton*>();
            // findChildren() does not go by place on the screen, so the buttons are sorted from
            // left to right to match the expected order.
            std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
            for (QPushButton* b : buttons)
                texts << b->text();
            // Any button would do to close the box and let MessageDlg return; its answer is not
            // looked at.
            buttons.front()->click();
        });
        plat::MessageDlg("teksti", c.kind, c.buttons);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(texts, c.buttonTexts);
    }
}

TEST_F(QtDialogsTest, TheProgressBoxCancelsInTheUsersLanguage) {
    QString cancel;
    QTimer poll;
    poll.setInterval(10);
    // A repeating timer, since the box comes up only after its delay and a single shot could look
    // too early. Once cancel holds the button's text, later ticks leave the box alone.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QProgressDialog*>(w); box && box->isVisible() && cancel.isEmpty()) {
                auto* button = box->findChild<QPushButton*>();
                ASSERT_NE(button, nullptr);
                cancel = button->text();
                button->click();
            }
    });
    poll.start();
    EXPECT_THROW(plat::ProgressDialog::run("Velmo II", "lista.txt",
                                           [](plat::Progress& progress) {
                                               // At least ten seconds in all, 5000 rounds of 2 ms.
                                               // If the button is never pressed the task simply
                                               // ends, and the missing Cancelled fails the test
                                               // instead of hanging it.
                                               for (int i = 0; i < 5000; ++i) {
                                                   progress.check();
                                                   std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                               }
                                           }),
                 plat::Cancelled);
    EXPECT_EQ(cancel, QString::fromUtf8("Peru"));
}
