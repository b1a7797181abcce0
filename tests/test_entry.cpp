// The entry as a one-line field: what it takes by every way text comes in, its caret keys, its
// undo history and its length.

#include "support/FormFixture.h"

#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/ListBox.h"
#include "platform/StaticText.h"
#include "platform/text/Win1252.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

using namespace testing_support;

namespace {

// Sends events to the Qt widget behind Edit1, so text reaches it through the same handlers as a
// user's input. The using-declarations make form and typeKeys public: the case tables call them
// through an EntryTest&, and a derived test class may not do that with a protected member.
class EntryTest : public FormTest {
public:
    using FormTest::form;
    using FormTest::typeKeys;
    // The cast is unchecked, so it holds only while the widget behind Edit1 is a QLineEdit.
    QLineEdit* line() { return static_cast<QLineEdit*>(qtWidget(form().Edit1)); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(line(), k, mods); }
    // A key whose event carries only a text, as a control character typed with Ctrl does.
    void typeRaw(const QString& text) {
        // The key code matches no key, which leaves the text as the only thing the entry can act
        // on.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(line(), &press);
    }
    // Plays a whole drop: the enter event offers the data first, then the drop delivers it.
    // sendEvent returns after the event is handled, so the mime data and both events can live on
    // the stack.
    void drop(const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPoint at = line()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(line(), &enter);
        QDropEvent e(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(line(), &e);
    }
    // Opens the entry's own menu as the menu key would and triggers its Paste action. A failed
    // ASSERT here leaves only this helper; the calling test goes on and then fails on its
    // comparison.
    void pasteFromContextMenu() {
        QContextMenuEvent e(QContextMenuEvent::Keyboard, line()->rect().center(),
                            line()->mapToGlobal(line()->rect().center()));
        QApplication::sendEvent(line(), &e);
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        }));
        QAction* paste = nullptr;
        // Qt puts the shortcut behind a tab in the action's text, so only the part before the tab
        // is compared: "&Paste" out of "&Paste\tCtrl+V".
        for (QAction* a : menu->actions())
            if (a->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste"))
                paste = a;
        // Hidden before the check, so that a missing action leaves no popup open to catch the next
        // case's keys.
        menu->hide();
        ASSERT_NE(paste, nullptr);
        paste->trigger();
    }
};

} // namespace

// Whatever the way in, the text ends at its first CR, LF or NUL and is upper-cased: "ruusu\npuu"
// gives "RUUSU".
TEST_F(EntryTest, NoWayInBringsALineBreakOrNul) {
    struct Case {
        const char* name;
        QString text;
        std::function<void(EntryTest&, const QString&)> enter;
        std::string expected;
    };
    // Turns a paste gesture into an enter function that fills the clipboard first. The gesture is
    // captured by copy because the returned function outlives the parameter.
    auto viaClipboard = [](std::function<void(EntryTest&)> paste) {
        return [paste](EntryTest& t, const QString& text) {
            QApplication::clipboard()->setText(text);
            paste(t);
        };
    };
    const QString copied = QStringLiteral("kusti polkee\r\n");
    const std::vector<Case> cases = {
        {"drop", QStringLiteral("ruusu\npuu"), [](EntryTest& t, const QString& s) { t.drop(s); }, "RUUSU"},
        {"Ctrl+V", copied, viaClipboard([](EntryTest& t) { t.key(Qt::Key_V, Qt::ControlModifier); }),
         "KUSTI POLKEE"},
        {"Shift+Insert", QStringLiteral("kala\nputki"),
         viaClipboard([](EntryTest& t) { t.key(Qt::Key_Insert, Qt::ShiftModifier); }), "KALA"},
        {"context menu", QStringLiteral("aamu\rkahvi"),
         viaClipboard([](EntryTest& t) { t.pasteFromContextMenu(); }), "AAMU"},
        {"NUL", QStringLiteral("vesi") + QChar(0) + QStringLiteral("x"),
         viaClipboard([](EntryTest& t) { t.key(Qt::Key_V, Qt::ControlModifier); }), "VESI"},
        {"typed", QStringLiteral("\r"),
         [](EntryTest& t, const QString& s) {
             // Here the control characters come after good text, each as an event of its own. None
             // may add anything or cut what is there, so "KUU" stays.
             t.typeKeys("kuu");
             t.typeRaw(s);
             t.typeRaw(QStringLiteral("\n"));
             t.typeRaw(QString(QChar(0)));
         },
         "KUU"},
        {"written", QStringLiteral("sade\r\npilvi"),
         [](EntryTest& t, const QString& s) { t.form().Edit1->SetText(plat::win1252::fromQt(s)); }, "SADE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty entry, since pasted and dropped text is inserted into what is
        // already there.
        form().Edit1->Clear();
        c.enter(*this, c.text);
        EXPECT_EQ(form().Edit1->Text(), c.expected);
        // The widget is read as well, so a break that stayed only there would show. The expected
        // texts are plain ASCII, so the UTF-8 from toStdString compares equal.
        EXPECT_EQ(line()->text().toStdString(), c.expected);
    }
    // What the entry held goes into the list whole.
    QApplication::clipboard()->setText(copied);
    form().Edit1->Clear();
    key(Qt::Key_V, Qt::ControlModifier);
    // Alt+V adds the entry's text to the list. No case above does so, hence exactly one row is
    // expected, without the CR LF of the copied text.
    key(Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(rows(), std::vector<std::string>{"KUSTI POLKEE"});
}

// A middle click pastes the primary selection, which is separate from the clipboard that the other
// cases fill.
TEST_F(EntryTest, PrimarySelectionIsTakenUpToItsLineBreak) {
    if (!QApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "no primary selection on this platform";
    QApplication::clipboard()->setText(QStringLiteral("kusti polkee\nx"), QClipboard::Selection);
    QTest::mouseClick(line(), Qt::MiddleButton, Qt::NoModifier, line()->rect().center());
    EXPECT_EQ(form().Edit1->Text(), "KUSTI POLKEE");
}

TEST_F(EntryTest, UpAndDownMoveTheCaretAsLeftAndRight) {
    typeKeys("kala");
    // Starts the caret at 0. Each step goes on from the one before, and the second Up at 0 shows
    // that the caret stops there.
    key(Qt::Key_Home);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int caret;
    };
    // The keypad's 8 and 2 with the numeric lock off arrive as Up and Down.
    for (const Step& s : std::vector<Step>{{Qt::Key_Down, Qt::NoModifier, 1},
                                           {Qt::Key_Down, Qt::KeypadModifier, 2},
                                           {Qt::Key_Up, Qt::KeypadModifier, 1},
                                           {Qt::Key_Up, Qt::NoModifier, 0},
                                           {Qt::Key_Up, Qt::NoModifier, 0}}) {
        key(s.key, s.mods);
        EXPECT_EQ(line()->cursorPosition(), s.caret);
    }
    // With Shift the same keys select: two steps from 0 cover "KA", and the text itself stays as
    // it was.
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(line()->selectedText(), "KA");
    EXPECT_EQ(form().Edit1->Text(), "KALA");
}

TEST_F(EntryTest, UndoAndRedoFollowTypingPastingAndTheExchanges) {
    TForm1& f = form();
    typeKeys("kusti polkee");
    EXPECT_EQ(f.Edit1->Text(), "KUSTI POLKEE");
    // The typed run, space included, is one undo step, so a single Ctrl+Z empties the entry.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Edit1->Text(), "");
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.Edit1->Text(), "KUSTI POLKEE");
    EXPECT_EQ(f.Edit2->Caption(), "POSTI KULKEE"); // undo and redo are changes like any other

    // Puts the caret behind the last letter, wherever the redo left it, so that the X is appended.
    key(Qt::Key_End);
    QApplication::clipboard()->setText("x");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Edit1->Text(), "KUSTI POLKEEX");
    // The paste is a step of its own: undoing it takes off the X and keeps the typed words.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Edit1->Text(), "KUSTI POLKEE");

    // The exchange replaces the text from the program, yet it must enter the undo history as one
    // step for the next Ctrl+Z to bring the old order back.
    ASSERT_TRUE(press(f.BitBtn5)); // the words change places
    EXPECT_EQ(f.Edit1->Text(), "POLKEE KUSTI");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Edit1->Text(), "KUSTI POLKEE");
}

// 40000 characters are more than QLineEdit's default limit of 32767, so pasting, typing and
// SetText would all be cut short if that limit applied.
TEST_F(EntryTest, HoldsTextsOfAnyLength) {
    const std::string longText(40000, 'A');
    QApplication::clipboard()->setText(QString::fromStdString(longText));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form().Edit1->Text().size(), longText.size());
    typeKeys("b");
    EXPECT_EQ(form().Edit1->Text(), longText + "B");
    form().Edit1->SetText(longText + longText);
    EXPECT_EQ(form().Edit1->Text().size(), 2 * longText.size());
}
