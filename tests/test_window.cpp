// The window as it opens, its keyboard rules, the refresh tick and the hint routing.

#include "support/FormFixture.h"

#include "platform/AccelText.h"
#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/Graphics.h"
#include "platform/ListBox.h"
#include "platform/Menu.h"
#include "platform/MessageDialog.h"
#include "platform/StaticText.h"
#include "platform/StatusBar.h"
#include "platform/text/Win1252.h"
#include "ui/Messages.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest-spi.h>

using namespace testing_support;

using WindowTest = FormTest;

// Reads the form as it opens, before a key is typed or a tick is run. Later tests start from this
// state: the entry has the keyboard, the list is empty and most buttons are disabled.
TEST_F(WindowTest, OpensInItsStartState) {
    TForm1& f = form();
    EXPECT_EQ(f.Caption(), "Velmo II");
    EXPECT_EQ(QCoreApplication::applicationName(), "Velmo2");
    EXPECT_EQ(qtClient(f)->size(), QSize(473, 366));
    EXPECT_EQ(focused(), qtWidget(f.Edit1));
    EXPECT_EQ(f.ActiveControl(), f.Edit1);
    // The controls take the window's font; the status bar keeps the system's.
    EXPECT_EQ(qtWidget(f.BitBtn2)->font().family(), "Liberation Sans");
    // Qt gives -1 as the pixel size of a font that was sized in points, so this also checks that
    // the window's font is sized in pixels.
    EXPECT_EQ(qtWidget(f.BitBtn2)->font().pixelSize(), 11);
    // QApplication::font with a class name gives the font set for that widget class, so the test
    // holds on desktops with different status bar fonts.
    EXPECT_EQ(qtWidget(f.SB1)->font().family(), QApplication::font("QStatusBar").family());
    EXPECT_EQ(qtWidget(f.SB1)->font().pointSizeF(), QApplication::font("QStatusBar").pointSizeF());
    EXPECT_FALSE(f.Image1->Empty());
    // The row count stays empty until the first tick writes it, and this test runs none.
    EXPECT_EQ(f.Label2->Caption(), "");
    EXPECT_EQ(f.SB1->SimpleText(), "");

    struct Enabled {
        plat::BitBtn* button;
        bool enabled;
    };
    // BitBtn6 alone starts enabled. The state is read from the Qt widget rather than the wrapper,
    // so it is what a user would meet.
    for (auto [b, enabled] : std::vector<Enabled>{{f.tyhjenna, false},
                                                  {f.BitBtn1, false},
                                                  {f.BitBtn2, false},
                                                  {f.BitBtn3, false},
                                                  {f.BitBtn4, false},
                                                  {f.BitBtn5, false},
                                                  {f.BitBtn6, true},
                                                  {f.BitBtn7, false},
                                                  {f.BitBtn8, false}})
        EXPECT_EQ(qtWidget(b)->isEnabled(), enabled) << b->Name;
    EXPECT_FALSE(qtWidget(f.muunnanappi)->isVisible());
    EXPECT_FALSE(f.Tallenna1->Enabled());
    EXPECT_FALSE(f.Tallennatiedostoon1->Enabled());
    EXPECT_TRUE(f.Vielistaan1->Enabled());
    EXPECT_TRUE(f.Poistalistasta1->Enabled());
    // QKeySequence::toString gives the portable form by default, so the text is the same in any
    // locale.
    EXPECT_EQ(qtAction(f.Tallenna1)->shortcut().toString(), "Ctrl+S");

    // Every component answers to its own name.
    for (const char* name : {"Edit1", "Edit2", "ListBox1", "BitBtn1", "BitBtn8", "tyhjenna", "rivi", "Label2",
                             "SB1", "Bevel7", "Shape1", "Image1"})
        EXPECT_NE(qtWindow(f)->findChild<QWidget*>(name), nullptr) << name;
    // geometry() counts from the parent widget's corner. The button covers x 128 to 208 (128 + 81
    // - 1), which leaves a gap before the list at x 232.
    EXPECT_EQ(qtWidget(f.BitBtn2)->geometry(), QRect(128, 61, 81, 27));
    EXPECT_EQ(qtWidget(f.ListBox1)->geometry(), QRect(232, 64, 233, 273));
}

// Starts with the keyboard in Edit1, as the window opens. With nothing typed, Tab passes over the
// disabled buttons and also over the display, Edit2. The fourth press repeats the first step and
// so proves that the cycle closes.
TEST_F(WindowTest, TabCyclesOverTheFocusableControls) {
    TForm1& f = form();
    const std::vector<QWidget*> cycle = {qtWidget(f.ListBox1), qtWidget(f.BitBtn6), qtWidget(f.Edit1),
                                         qtWidget(f.ListBox1)};
    for (QWidget* next : cycle) {
        // The key goes to whatever has the focus at that moment. Sending it to a fixed control
        // would test one step over and over.
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_EQ(focused(), next) << next->objectName().toStdString();
    }
}

TEST_F(WindowTest, EnterAndEscapeRunNothing) {
    TForm1& f = form();
    typeKeys("kusti polkee");
    int conversions = 0;
    // The counter replaces the button's handler after the typing, so nothing that typing itself
    // sets off can be counted.
    f.muunnanappi->OnClick = [&](plat::Object*) { ++conversions; };
    for (auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(qtWidget(f.Edit1), key);
    // Alt+M belongs to the menu Muokkaa1, as a later test shows; it must not press the hidden
    // button as well.
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(conversions, 0);
    EXPECT_EQ(f.Edit1->Text(), "KUSTI POLKEE");
}

// Typing a pair enables BitBtn4, so one Tab from the entry now lands there instead of on the list.
// The first round turns KUSTI POLKEE over POSTI KULKEE into POSTI KULKEE over KUSTI POLKEE, and
// the second round turns it back.
TEST_F(WindowTest, ReturnAndKeypadEnterPressTheFocusedButton) {
    TForm1& f = form();
    typeKeys("kusti polkee");
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    // A real keypad sends Key_Enter together with the keypad modifier, so the second case carries
    // both.
    for (const Key& k : {Key{Qt::Key_Return, Qt::NoModifier, "Return"},
                         Key{Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"}}) {
        SCOPED_TRACE(k.name);
        // Both texts are copied before the press, since the press changes the two fields they are
        // compared with.
        const std::string entry = f.Edit1->Text(), display = f.Edit2->Caption();
        QTest::keyClick(focused(), Qt::Key_Tab);
        // Stops the test if the focus is elsewhere, as the next key would then act on another
        // control.
        ASSERT_EQ(focused(), qtWidget(f.BitBtn4)); // the exchange of entry and display
        QTest::keyClick(focused(), k.key, k.modifiers);
        EXPECT_EQ(f.Edit1->Text(), display);
        EXPECT_EQ(f.Edit2->Caption(), entry);
        // The focus must be back in the entry, or the next round's Tab would start from the wrong
        // place.
        EXPECT_EQ(focused(), qtWidget(f.Edit1));
    }
}

TEST_F(WindowTest, AltWithTheFirstLetterOpensAMenu) {
    TForm1& f = form();
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return qtMenu(f.Muokkaa1)->isVisible(); }));
    // An open popup takes the keyboard and mouse, so it is closed before the test ends.
    qtMenu(f.Muokkaa1)->hide();
}

TEST_F(WindowTest, SeveralMenusOfOneLetterAreHighlightedInTurn) {
    TForm1& f = form();
    QMenuBar* bar = qtWindow(f)->menuBar();
    QMenu* file = qtMenu(f.Tiedosto1);
    QMenu* about = qtMenu(f.Tietoja1);
    // Gives null if either menu is open or the bar lacks the keyboard. One comparison with an
    // action therefore checks three things: the bar has the focus, both menus are closed, and that
    // action is the highlighted one.
    auto highlighted = [&] {
        return file->isVisible() || about->isVisible() || !bar->hasFocus() ? nullptr : bar->activeAction();
    };
    // "Tiedosto" and "Tietoja " both begin with T: each press moves on, opening neither.
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(highlighted(), file->menuAction());
    QTest::keyClick(focused(), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(highlighted(), about->menuAction());
    QTest::keyClick(focused(), Qt::Key_T); // the letter alone while the bar is highlighted
    EXPECT_EQ(highlighted(), file->menuAction());
    // The fourth T moves the highlight from the first menu back to "Tietoja ". The pixel check and
    // the Return key below depend on it standing there.
    QTest::keyClick(focused(), Qt::Key_T);
    // The entry is still empty, so none of the four letters reached it as text.
    EXPECT_EQ(f.Edit1->Text(), "");

    // The highlight is drawn, though its menu is closed.
    const QRect at = bar->actionGeometry(about->menuAction());
    const QImage shot = bar->grab().toImage();
    // The point lies 2 pixels inside the item's left edge at half its height, where the background
    // should show rather than the caption.
    EXPECT_EQ(shot.pixelColor(at.left() + 2, at.center().y()), bar->palette().color(QPalette::Highlight));

    // Enter opens the highlighted menu; Escape twice gives the keyboard back to the entry.
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return about->isVisible(); }));
    // The key is sent to the popup itself, since an open menu handles keys before the focused
    // widget. The second Escape goes to the menu bar, which still has the focus.
    QTest::keyClick(about, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !about->isVisible(); }));
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_EQ(focused(), qtWidget(f.Edit1));
    // Typing shows that the entry takes text again, which the focus alone would not prove.
    typeKeys("a");
    EXPECT_EQ(f.Edit1->Text(), "A");

    // A letter of one menu alone opens it from the highlight.
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_T, Qt::AltModifier);
    // Alt+T has put the highlight on the bar, so M needs no Alt here. It matches one menu and
    // opens it at once, unlike T, which matches two.
    QTest::keyClick(focused(), Qt::Key_M);
    ASSERT_TRUE(waitFor([&] { return qtMenu(f.Muokkaa1)->isVisible(); }));
    qtMenu(f.Muokkaa1)->hide();
}

TEST_F(WindowTest, LettersInAnOpenMenuPickItsItems) {
    TForm1& f = form();
    QMenu* menu = qtMenu(f.Muokkaa1);
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }));
    // Three captions begin with V: each press moves on to the next, choosing none.
    QTest::keyClick(menu, Qt::Key_V);
    // The first V takes the first matching item in the menu, and the second V goes on to the next
    // match without wrapping back.
    EXPECT_EQ(menu->activeAction(), qtAction(f.Vielistaan1));
    QTest::keyClick(menu, Qt::Key_V);
    EXPECT_EQ(menu->activeAction(), qtAction(f.Vaihdaylalatekstienpaikkaa1));
    QTest::keyClick(menu, Qt::Key_Q); // no match: nothing
    EXPECT_TRUE(menu->isVisible());
    // A single match chooses it.
    plat::MessageDialog::setNextAnswer(plat::MsgResult::Ok);
    // The answer has to be set before this key, because the chosen command asks for its message
    // box while the key is still being handled.
    QTest::keyClick(menu, Qt::Key_P);
    EXPECT_FALSE(menu->isVisible());
    // Must hold before the next line, which reads through the result of last().
    ASSERT_TRUE(plat::MessageDialog::last());
    // The list is empty here, so no row can be selected and the command answers with a message
    // instead of acting.
    EXPECT_EQ(plat::MessageDialog::last()->text, velmo::MsgNoSelection);
}

TEST_F(WindowTest, AcceleratorsPressOnlyEnabledButtons) {
    TForm1& f = form();
    int clears = 0;
    // The counter takes the place of the button's own handler, so the presses below are counted
    // and clear nothing.
    f.tyhjenna->OnClick = [&](plat::Object*) { ++clears; };
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(clears, 0);
    EXPECT_EQ(f.Edit1->Text(), ""); // a letter with Alt is never text
    f.tyhjenna->SetEnabled(true);
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(clears, 1);
    // The click operation itself runs whatever the state.
    f.tyhjenna->SetEnabled(false);
    // Code that calls Click() must check the enabled state itself if it matters. The count goes
    // from 1 to 2 although the button is disabled.
    f.tyhjenna->Click();
    EXPECT_EQ(clears, 2);
}

TEST_F(WindowTest, CtrlSChoosesSaveOnlyWhileEnabled) {
    TForm1& f = form();
    int saves = 0;
    // Replaces the item's own handler, so choosing the item here counts and saves nothing.
    f.Tallenna1->OnClick = [&](plat::Object*) { ++saves; };
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 0);
    // The same key is sent before and after this line; the enabled state is the one thing that
    // differs.
    f.Tallenna1->SetEnabled(true);
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
}

TEST_F(WindowTest, TickCountsRowsAndEnablesTheListCommands) {
    TForm1& f = form();
    // Reads the four states afresh at every call, so it can be compared before and after a tick.
    // The order is that of the list, not of the window.
    auto listCommands = [&] {
        return std::vector<bool>{f.BitBtn1->Enabled(), f.BitBtn3->Enabled(), f.BitBtn8->Enabled(),
                                 f.Tallennatiedostoon1->Enabled()};
    };
    tick();
    EXPECT_EQ(f.Label2->Caption(), cp("Rivien määrä: 0"));
    EXPECT_EQ(listCommands(), std::vector<bool>(4, false));

    // Four digits also show that the count is written without a thousands separator.
    std::vector<std::string> rows(1234);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = "ROW " + std::to_string(i);
    f.ListBox1->Items.Assign({rows.begin(), rows.end()});
    EXPECT_EQ(f.Label2->Caption(), cp("Rivien määrä: 0")); // only the tick writes it
    tick();
    EXPECT_EQ(f.Label2->Caption(), cp("Rivien määrä: 1234"));
    EXPECT_EQ(listCommands(), std::vector<bool>(4, true));
    EXPECT_TRUE(f.Vielistaan1->Enabled());
    EXPECT_FALSE(f.BitBtn7->Enabled()); // Save follows its own rules

    // The states must follow the list in both directions: emptying it and ticking disables the
    // four commands again.
    f.ListBox1->Clear();
    tick();
    EXPECT_EQ(listCommands(), std::vector<bool>(4, false));
}

TEST_F(WindowTest, StatusLineFollowsTheHintUnderThePointer) {
    TForm1& f = form();
    // Moves the real pointer to the middle of the control and asks for the hint update directly,
    // so the test waits for no timer. The status text is read after the update.
    auto pointAt = [&](plat::Control* c) {
        QCursor::setPos(qtWidget(c)->mapToGlobal(qtWidget(c)->rect().center()));
        plat::Application::instance().updateHint();
        return f.SB1->SimpleText();
    };
    EXPECT_EQ(pointAt(f.Edit1), f.Edit1->Hint());
    EXPECT_EQ(pointAt(f.ListBox1), f.ListBox1->Hint());
    EXPECT_EQ(pointAt(f.Image1), "");  // the picture has no hint
    EXPECT_EQ(pointAt(f.BitBtn2), ""); // nor has a disabled button
    EXPECT_EQ(pointAt(f.BitBtn6), f.BitBtn6->Hint());

    // Of a hint with a "|", the status line shows the part after it.
    f.BitBtn6->SetHint("Avaa|Avaa uuden tiedoston");
    EXPECT_EQ(pointAt(f.BitBtn6), "Avaa uuden tiedoston");
    f.BitBtn6->SetHint("Avaa|");
    // With nothing after the bar the status line is empty; it does not fall back to the part
    // before it.
    EXPECT_EQ(pointAt(f.BitBtn6), "");
    f.BitBtn6->SetHint(" Avaa uuden tiedoston");
    // Without a bar the whole hint is shown, and its leading space is kept.
    EXPECT_EQ(pointAt(f.BitBtn6), f.BitBtn6->Hint());

    // A text written by a command stays until the hint changes.
    f.SB1->SetSimpleText(" preview");
    // The pointer has not left BitBtn6, so its hint is unchanged and the update leaves the written
    // text alone. Moving to Edit1 brings another hint, which replaces it.
    EXPECT_EQ(pointAt(f.BitBtn6), " preview");
    EXPECT_EQ(pointAt(f.Edit1), f.Edit1->Hint());

    // A point 50 pixels above and to the left of the window's corner lies over no control, so the
    // hint becomes empty.
    QCursor::setPos(qtWindow(f)->mapToGlobal(QPoint(-50, -50)));
    plat::Application::instance().updateHint();
    EXPECT_EQ(f.SB1->SimpleText(), "");

    // An open menu blanks the status line; its items have no hints.
    EXPECT_EQ(pointAt(f.ListBox1), f.ListBox1->Hint());
    // The pointer is at the same spot in the checks before, during and after the menu, so the menu
    // alone accounts for the blank line.
    qtMenu(f.Muokkaa1)->popup(qtWindow(f)->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(waitFor([&] { return qtMenu(f.Muokkaa1)->isVisible(); }));
    EXPECT_EQ(pointAt(f.ListBox1), "");
    qtMenu(f.Muokkaa1)->hide();
    EXPECT_EQ(pointAt(f.ListBox1), f.ListBox1->Hint());
}

// Checks the test helpers themselves: press and choose must record a failure and return false, and
// must not run the handler, when a user could not do the same. Otherwise other tests could pass
// through controls that are out of reach.
TEST_F(WindowTest, PressAndChooseFailOnWhatTheUserCannotReach) {
    TForm1& f = form();
    int clicks = 0;
    for (plat::BitBtn* b : {f.BitBtn3, f.muunnanappi})
        b->OnClick = [&](plat::Object*) { ++clicks; };
    f.Tallenna1->OnClick = [&](plat::Object*) { ++clicks; };
    ::testing::TestPartResultArray failures;
    bool clicked = false;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(&failures);
        // The |= operator does not short-circuit, so the three calls run whatever the earlier ones
        // returned.
        clicked |= press(f.BitBtn3);     // disabled on an empty list
        clicked |= press(f.muunnanappi); // never shown
        clicked |= choose(f.Tallenna1);  // disabled until a list file is named
    }
    // Stands outside the block on purpose. Inside it, a failure of this check would be caught by
    // the reporter too and never be seen.
    EXPECT_FALSE(clicked);
    EXPECT_EQ(clicks, 0);
    // Must be an ASSERT: asking the array for a result past its end aborts the whole test program.
    // The results are in the order of the calls, disabled, hidden, disabled.
    ASSERT_EQ(failures.size(), 3);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("BitBtn3 is disabled"),
              std::string::npos);
    EXPECT_NE(std::string(failures.GetTestPartResult(1).message()).find("muunnanappi is hidden"),
              std::string::npos);
    EXPECT_NE(std::string(failures.GetTestPartResult(2).message()).find("Tallenna1 is disabled"),
              std::string::npos);
    EXPECT_FALSE(qtMenu(f.Muokkaa1)->isVisible());
}

TEST_F(WindowTest, AboutAndHelpOpenTheirBoxes) {
    TForm1& f = form();
    struct Case {
        plat::MenuItem* item;
        // A reference, so the text given in a case must outlive the list of cases.
        const std::string& text;
        plat::MsgKind kind;
        QString caption;
    };
    const std::vector<Case> cases = {
        {f.Tietojaohjelmasta1, velmo::AboutText, plat::MsgKind::Warning, "Warning"},
        {f.Ohje1, velmo::HelpText, plat::MsgKind::Confirmation, "Confirm"},
    };
    for (const Case& c : cases) {
        // A modal box holds up the call that opens it, so the choice is made inside closeModalBox,
        // which also reports what the box showed.
        BoxSeen seen = closeModalBox([&] { choose(c.item); });
        ASSERT_TRUE(seen.shown) << c.item->Name;
        EXPECT_EQ(seen.caption, c.caption);
        // The expected text goes through the same kind of conversion as the shown one, so the
        // comparison is of what the user reads and not of the raw bytes.
        EXPECT_EQ(seen.text, plat::accelPlainText(plat::win1252::toQt(c.text)));
        ASSERT_TRUE(plat::MessageDialog::last());
        EXPECT_EQ(plat::MessageDialog::last()->kind, c.kind);
        EXPECT_EQ(plat::MessageDialog::last()->buttons, plat::MsgButtons::Ok);
    }
}

TEST_F(WindowTest, ControlsReportThemselvesToAssistiveTechnology) {
    TForm1& f = form();
    struct Case {
        plat::Control* control;
        QAccessible::Role role;
        QString name;
    };
    const std::vector<Case> cases = {
        {f.BitBtn2, QAccessible::Button, "Vie listaan"},
        // A glyph alone: a short name, the hint for its description.
        {f.BitBtn4, QAccessible::Button, QString::fromUtf8("Vaihda kentät")},
        {f.BitBtn5, QAccessible::Button, "Vaihda sanat"},
        {f.BitBtn6, QAccessible::Button, "Avaa"},
        {f.Edit1, QAccessible::EditableText, QString::fromUtf8("Yläkenttä")},
        {f.Edit2, QAccessible::EditableText, QString::fromUtf8("Alakenttä")},
        {f.ListBox1, QAccessible::List, "Lista"},
        {f.Image1, QAccessible::Graphic, "Sananmuunnoskuva"},
        {f.SB1, QAccessible::StatusBar, "Tilarivi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->Name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(qtWidget(c.control));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), c.role);
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
        // A control without a hint, such as the picture, is checked for role and name alone.
        if (!c.control->Hint().empty()) {
            EXPECT_EQ(a->text(QAccessible::Description), plat::win1252::toQt(c.control->Hint()));
        }
    }
    // Read before the typing below, while the start state still has the button disabled.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(qtWidget(f.BitBtn2))->state().disabled);

    typeKeys("kusti polkee");
    // The tick is needed for the row count, which would otherwise be an empty label.
    tick();
    // The display reads as a read-only field that holds the spoonerism.
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(qtWidget(f.Edit2));
    // A screen reader may ask for the value or for the text by range, so both ways must give the
    // same words.
    EXPECT_EQ(display->text(QAccessible::Value), "POSTI KULKEE");
    ASSERT_NE(display->textInterface(), nullptr);
    EXPECT_EQ(display->textInterface()->text(0, display->textInterface()->characterCount()), "POSTI KULKEE");
    EXPECT_TRUE(display->state().readOnly);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(qtWidget(f.Label2))->text(QAccessible::Name),
              QString::fromUtf8("Rivien määrä: 0"));
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(qtWidget(f.Edit1));
    EXPECT_EQ(entry->role(), QAccessible::EditableText);
    EXPECT_EQ(entry->text(QAccessible::Value), "KUSTI POLKEE");
    // Neither the typing nor the tick may have moved the keyboard away from the entry.
    EXPECT_TRUE(entry->state().focused);
}

TEST_F(WindowTest, AssistiveTechnologyFindsEveryControlByNameAndNoDecoration) {
    TForm1& f = form();
    // Typing and the tick fill the display and the row count. The label's accessible name is its
    // caption, so without a tick the check for empty names would fail on it.
    typeKeys("kusti polkee");
    tick();
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(qtClient(f));
    ASSERT_NE(client, nullptr);
    QStringList listed;
    for (int i = 0; i < client->childCount(); ++i) {
        QAccessibleInterface* child = client->child(i);
        ASSERT_NE(child, nullptr);
        const QString name = child->object()->objectName();
        listed << name;
        EXPECT_FALSE(child->text(QAccessible::Name).isEmpty()) << name.toStdString();
        // The two directions must agree: child(i) and indexOfChild have to count the same children
        // in the same order.
        EXPECT_EQ(client->indexOfChild(child), i) << name.toStdString();
    }
    for (const char* shown : {"Edit1", "Edit2", "ListBox1", "Image1", "BitBtn2", "Label2", "SB1"})
        EXPECT_TRUE(listed.contains(shown)) << shown;
    // The hidden default button, which Enter presses, is no control to reach.
    EXPECT_FALSE(listed.contains("muunnanappi"));
    // The widget can still be asked for directly, but its parent must not count it; Qt gives -1
    // for an object that is not among the children.
    EXPECT_EQ(client->indexOfChild(QAccessible::queryAccessibleInterface(qtWidget(f.muunnanappi))), -1);
    const plat::Control* decorations[] = {f.Bevel1, f.Bevel2, f.Bevel3, f.Bevel4,
                                          f.Bevel5, f.Bevel6, f.Bevel7, f.Shape1};
    for (const plat::Control* d : decorations) {
        EXPECT_FALSE(listed.contains(QString::fromStdString(d->Name))) << d->Name;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(qtWidget(d));
        ASSERT_NE(a, nullptr);
        // The state is reported as invisible to assistive tools although these shapes are drawn in
        // the window.
        EXPECT_TRUE(a->state().invisible) << d->Name;
        EXPECT_EQ(client->indexOfChild(a), -1) << d->Name;
    }
}

TEST_F(WindowTest, ArtworkHasItsSizesAndImageCounts) {
    TForm1& f = form();
    struct Case {
        const char* name;
        QSize size;
        int images;
        QRgb transparent;
        plat::BitBtn* button;
    };
    // These values have no alpha part, which is why the pixel is masked with 0xFFFFFF before it is
    // compared.
    const QRgb magenta = 0xFF00FF, silver = 0xC0C0C0, olive = 0x808000;
    const std::vector<Case> cases = {
        {"muunnanappi", {20, 20}, 1, magenta, f.muunnanappi}, {"tyhjenna", {17, 17}, 1, silver, f.tyhjenna},
        {"BitBtn1", {18, 19}, 1, silver, f.BitBtn1},          {"BitBtn2", {32, 16}, 2, olive, f.BitBtn2},
        {"BitBtn3", {32, 16}, 2, olive, f.BitBtn3},           {"BitBtn4", {40, 20}, 2, olive, f.BitBtn4},
        {"BitBtn5", {40, 20}, 2, olive, f.BitBtn5},           {"BitBtn6", {19, 19}, 1, silver, f.BitBtn6},
        {"BitBtn7", {32, 16}, 2, olive, f.BitBtn7},           {"BitBtn8", {32, 16}, 2, olive, f.BitBtn8},
    };
    for (const auto& c : cases) {
        const QImage glyph(QString(":/ui/art/%1.png").arg(c.name));
        EXPECT_EQ(glyph.size(), c.size) << c.name;
        // The bottom left pixel holds the colour to be treated as transparent, so an edit of the
        // picture must leave that pixel alone. Where there are two images they lie side by side:
        // 32 by 16 is two of 16 by 16.
        EXPECT_EQ(glyph.pixel(0, glyph.height() - 1) & 0xFFFFFF, c.transparent) << c.name;
        EXPECT_EQ(c.button->NumGlyphs(), c.images) << c.name;
    }
    EXPECT_EQ(QImage(":/ui/art/icon.png").size(), QSize(32, 32));
    EXPECT_EQ(QImage(":/ui/art/velmokuva.png").size(), QSize(201, 201));
    EXPECT_FALSE(qtWindow(f)->windowIcon().isNull());
}

// A dark desktop theme gives light text; where the definition fixes a light background the text
// stays dark, so every field and row is read as on a light desktop.
class DarkThemeTest : public FormTest {
protected:
    // The theme is there before the window is made, as the desktop's is.
    void SetUp() override {
        QPalette dark(QColor(49, 54, 59), QColor(49, 54, 59));
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
            dark.setColor(role, QColor(239, 240, 241));
        dark.setColor(QPalette::Base, QColor(35, 38, 41));
        QApplication::setPalette(dark);
        FormTest::SetUp();
    }
    void TearDown() override {
        // The window goes first, while its palette is still in place; the light palette then
        // returns for the tests that follow.
        FormTest::TearDown();
        QApplication::setPalette(light_);
    }

private:
    // Set when the fixture is constructed, which is before SetUp changes the palette, so it holds
    // the one to go back to.
    const QPalette light_ = QApplication::palette();
};

TEST_F(DarkThemeTest, FixedBackgroundsKeepTheirTextReadable) {
    TForm1& f = form();
    typeKeys("kusti polkee");
    QTest::keyClick(focused(), Qt::Key_V, Qt::AltModifier);
    typeKeys("aa bb");
    QTest::keyClick(focused(), Qt::Key_V, Qt::AltModifier);
    typeKeys("mmmm mmmm"); // left in the entry
    tick();
    // Stops here if the rows differ, since the pixel check below relies on a row being at a known
    // place.
    ASSERT_EQ(rows(), (std::vector<std::string>{"AA BB", "KUSTI POLKEE"}));
    ASSERT_EQ(f.ListBox1->ItemIndex(), 0); // the second row is drawn as any row is

    // The drawn text: the pixels inside the control, off its frame, whose luminance stands well
    // out of the background's; more than a caret makes.
    auto luminance = [](QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); };
    // Counts pixels whose luminance differs from the background's by 100 or more. On the entry's
    // background, about 241, black text differs by 241 and counts, while the theme's light text,
    // about 240, differs by less than 2 and does not.
    auto standingOut = [&](QWidget* w, const QRect& part, const QColor& background) {
        // The coordinates in part are the widget's own, so they fit the image only at a scale
        // factor of 1.
        const QImage shot = w->grab().toImage();
        int pixels = 0;
        // QRect's bottom and right are inside the rectangle, hence the <= in both loops.
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                pixels += std::abs(luminance(shot.pixel(x, y)) - luminance(background.rgb())) >= 100;
        return pixels;
    };
    struct Case {
        const char* what;
        QWidget* widget;
        QRect part;
        QColor background;
    };
    QWidget* entry = qtWidget(f.Edit1);
    QWidget* display = qtWidget(f.Edit2);
    QWidget* count = qtWidget(f.Label2);
    // The row's rectangle covers y 16 to 24, inside the second row, which is not selected. The row
    // count is the opposite case to the others: its background is black, so its text has to be
    // light.
    const std::vector<Case> cases = {
        {"the entry", entry, entry->rect().adjusted(5, 5, -5, -5), QColor(0xEB, 0xF4, 0xF5)},
        {"a row of the list", qtWidget(f.ListBox1), QRect(4, 13 + 3, 100, 9), QColor(0xD2, 0xD2, 0xD2)},
        {"the display", display, display->rect().adjusted(2, 2, -2, -2), QColor(0xBC, 0xE0, 0xD7)},
        {"the row count", count, count->rect().adjusted(3, 3, -3, -3), Qt::black},
    };
    // Uses EXPECT so that one unreadable field does not hide the result for the others.
    for (const Case& c : cases)
        EXPECT_GE(standingOut(c.widget, c.part, c.background), 40) << c.what;
}
