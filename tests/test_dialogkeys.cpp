// Dialogs opened by a key take the keyboard as those opened by the mouse do, and the letters a
// focused button passes on to the other buttons.

#include "support/FormFixture.h"

#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/ListBox.h"
#include "platform/Menu.h"
#include "platform/MessageDialog.h"
#include "platform/StaticText.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>

using namespace testing_support;

namespace {

class DialogKeysTest : public FormTest {
public:
    using FormTest::form;
    QWidget* entry() { return qtWidget(form().Edit1); }
    void addRow(const QString& typed) {
        form().Edit1->Clear();
        typeKeys(typed);
        QTest::keyClick(entry(), Qt::Key_V, Qt::AltModifier);
    }
};

// Runs open, answering each dialog that comes up with the key given, once the dialog has the
// keyboard, as a user would; returns how many answers it took (one: a single dialog that heard
// its key).
int dialogsAnswered(const std::function<void()>& open, Qt::Key answer) {
    int answers = 0;
    int waits = 0;
    answerModalBoxes(open, [&](QDialog* dlg) {
        if (answers >= 3 || ++waits > 1000) {
            ADD_FAILURE() << "the dialog stays open";
            dlg->reject();
            return;
        }
        if (QApplication::activeWindow() != dlg)
            return;
        ++answers;
        QWidget* keyboard = QApplication::focusWidget();
        QTest::keyClick(keyboard ? keyboard : dlg, answer);
    });
    return answers;
}

} // namespace

TEST_F(DialogKeysTest, AMessageOpenedByAnyKeyAnswersTheKeyboard) {
    struct Case {
        const char* route;
        std::function<void(DialogKeysTest&)> open;
    };
    const std::vector<Case> routes = {
        {"Alt+V", [](DialogKeysTest& t) { QTest::keyClick(t.entry(), Qt::Key_V, Qt::AltModifier); }},
        {"V on a focused button",
         [](DialogKeysTest& t) {
             t.form().BitBtn4->SetFocus();
             QTest::keyClick(qtWidget(t.form().BitBtn4), Qt::Key_V);
         }},
        {"V in the menu",
         [](DialogKeysTest& t) {
             QTest::keyClick(t.entry(), Qt::Key_M, Qt::AltModifier);
             QMenu* menu = qtMenu(t.form().Muokkaa1);
             ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
             QTest::keyClick(menu, Qt::Key_V); // the highlight on "Vie listaan"
             QTest::keyClick(menu, Qt::Key_Return);
         }},
    };
    addRow("kala putki");
    for (const Case& c : routes)
        for (auto [answer, key] :
             {std::pair{Qt::Key_Return, "Return"}, {Qt::Key_Space, "Space"}, {Qt::Key_Escape, "Escape"}}) {
            SCOPED_TRACE(std::string(c.route) + " answered by " + key);
            // The window manager gives the window back its focus once a dialog has gone.
            qtWindow(form())->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(qtWindow(form())));
            form().Edit1->SetFocus();
            typeKeys("kala putki");
            EXPECT_EQ(dialogsAnswered([&] { c.open(*this); }, answer), 1);
            ASSERT_TRUE(plat::MessageDialog::last());
            EXPECT_EQ(plat::MessageDialog::last()->text, velmo::MsgRepeatedRow);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_EQ(rows().size(), 1u);
        }
}

TEST_F(DialogKeysTest, ALetterOnAFocusedButtonPressesTheButtonItBelongsTo) {
    TForm1& f = form();
    typeKeys("kusti polkee");
    QTest::keyClick(entry(), Qt::Key_Tab);
    ASSERT_EQ(focused(), qtWidget(f.BitBtn4)); // the exchange button
    QTest::keyClick(focused(), Qt::Key_X);
    EXPECT_EQ(f.Edit1->Text(), "");
    EXPECT_EQ(f.Edit2->Caption(), "");

    typeKeys("kusti polkee");
    QTest::keyClick(entry(), Qt::Key_Tab);
    ASSERT_EQ(focused(), qtWidget(f.BitBtn4));
    QTest::keyClick(focused(), Qt::Key_V);
    EXPECT_EQ(rows(), std::vector<std::string>{"KUSTI POLKEE"});

    // Only visible, enabled buttons: "&Muuta sanat" is hidden, and X is off with the entry empty.
    int conversions = 0, clears = 0;
    f.muunnanappi->OnClick = [&](plat::Object*) { ++conversions; };
    f.tyhjenna->OnClick = [&](plat::Object*) { ++clears; };
    f.BitBtn6->SetFocus();
    ASSERT_FALSE(f.tyhjenna->Enabled());
    for (Qt::Key k : {Qt::Key_M, Qt::Key_X, Qt::Key_Q})
        QTest::keyClick(focused(), k);
    EXPECT_EQ(conversions, 0);
    EXPECT_EQ(clears, 0);
}

TEST_F(DialogKeysTest, AfterADialogChosenByAMenuLetterTheKeyboardIsBackInTheEntry) {
    TForm1& f = form();
    // Each route ends where a letter chooses the item; the Return before it opens the menu that
    // the two Alt+T highlighted.
    struct Case {
        const char* route;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        const std::string& text;
    };
    const std::vector<Case> cases = {
        {"Alt+T, Alt+T, Return, o",
         {{Qt::Key_T, Qt::AltModifier}, {Qt::Key_T, Qt::AltModifier}, {Qt::Key_Return, {}}, {Qt::Key_O, {}}},
         velmo::HelpText},
        {"Alt+T, Alt+T, Return, t",
         {{Qt::Key_T, Qt::AltModifier}, {Qt::Key_T, Qt::AltModifier}, {Qt::Key_Return, {}}, {Qt::Key_T, {}}},
         velmo::AboutText},
        {"Alt+T, Alt+M, p",
         {{Qt::Key_T, Qt::AltModifier}, {Qt::Key_M, Qt::AltModifier}, {Qt::Key_P, {}}},
         velmo::MsgNoSelection},
        {"Alt+M, p", {{Qt::Key_M, Qt::AltModifier}, {Qt::Key_P, {}}}, velmo::MsgNoSelection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        QTest::mouseClick(entry(), Qt::LeftButton);
        f.Edit1->Clear();
        auto type = [&] {
            for (auto [key, modifiers] : c.keys) {
                // The key goes where the keyboard is: an open menu, else the focused widget.
                QWidget* to = QApplication::activePopupWidget();
                if (!to && !(to = QApplication::focusWidget()))
                    return ADD_FAILURE() << "nothing has the keyboard";
                QTest::keyClick(to, key, modifiers);
            }
        };
        EXPECT_EQ(dialogsAnswered(type, Qt::Key_Return), 1);
        ASSERT_TRUE(plat::MessageDialog::last());
        EXPECT_EQ(plat::MessageDialog::last()->text, c.text);
        // The window manager gives the window back its focus once the dialog has gone.
        qtWindow(f)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(qtWindow(f)));
        EXPECT_EQ(focused(), entry());
        typeKeys("q");
        EXPECT_EQ(f.Edit1->Text(), "Q");
    }
}
