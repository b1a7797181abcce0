// The key filter, the keypad shortcuts, clearing and the two exchanges, on the real window.

#include "support/FormFixture.h"

#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/ListBox.h"
#include "platform/Menu.h"
#include "platform/StaticText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace testing_support;

using EntryCommandsTest = FormTest;

namespace {

QLineEdit* line(TForm1& f) {
    return static_cast<QLineEdit*>(qtWidget(f.Edit1));
}

// The keypad modifier tells these keys from the main row and the arrow block. Key_8 stands for the
// key with the numeric lock on, Key_Up for the same key with it off.
void keypad(TForm1& f, Qt::Key key) {
    QTest::keyClick(qtWidget(f.Edit1), key, Qt::KeypadModifier);
}

} // namespace

TEST_F(EntryCommandsTest, DigitsAndASecondSpaceAreRefused) {
    TForm1& f = form();
    // The 5, the 9 and the second of the two spaces are dropped one by one, while the letters
    // around them go in.
    typeKeys("ku5sti  po9lkee");
    EXPECT_EQ(f.Edit1->Text(), "KUSTI POLKEE");
    // Also when the text holding the space is selected and would be replaced.
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_A, Qt::ControlModifier);
    // The filter looks at the whole text and not at what would be left after the replacement. Had
    // the space gone in, the entry would hold nothing but " ".
    typeKeys(" ");
    EXPECT_EQ(f.Edit1->Text(), "KUSTI POLKEE");
    // A space into an empty entry stays.
    f.Edit1->Clear();
    typeKeys(" x");
    EXPECT_EQ(f.Edit1->Text(), " X");
}

// The filter works on typed keys, so a paste may bring in a digit and a second space. Upper-casing
// applies to pasted text too.
TEST_F(EntryCommandsTest, PastedTextPassesTheFilterButIsUpperCased) {
    TForm1& f = form();
    QApplication::clipboard()->setText("kusti 2 polkee");
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Edit1->Text(), "KUSTI 2 POLKEE");
    // The first space divides the words, and their first two characters change places: "KU" +
    // "STI" and "2 " + "POLKEE" become "2 STI" and "KUPOLKEE".
    EXPECT_EQ(f.Edit2->Caption(), "2 STI KUPOLKEE"); // the second word is "2 POLKEE"
}

// Keypad 8 and 2 both exchange the entry with the display, so the second undoes the first. Keypad
// 4 and 6 both exchange the words within the entry, and the display follows the new order.
TEST_F(EntryCommandsTest, KeypadWithNumLockExchanges) {
    TForm1& f = form();
    typeKeys("kusti polkee");
    keypad(f, Qt::Key_8);
    EXPECT_EQ(f.Edit1->Text(), "POSTI KULKEE");
    EXPECT_EQ(f.Edit2->Caption(), "KUSTI POLKEE");
    // The caret goes to the end of the new text, here 12 characters long.
    EXPECT_EQ(f.Edit1->SelStart(), 12);
    keypad(f, Qt::Key_2);
    EXPECT_EQ(f.Edit1->Text(), "KUSTI POLKEE");
    EXPECT_EQ(f.Edit2->Caption(), "POSTI KULKEE");
    keypad(f, Qt::Key_4);
    EXPECT_EQ(f.Edit1->Text(), "POLKEE KUSTI");
    EXPECT_EQ(f.Edit2->Caption(), "KULKEE POSTI");
    EXPECT_EQ(f.Edit1->SelStart(), 12);
    keypad(f, Qt::Key_6);
    EXPECT_EQ(f.Edit1->Text(), "KUSTI POLKEE");
}

TEST_F(EntryCommandsTest, KeypadWordExchangeWithAOneLetterFirstWordOnlyEmptiesTheDisplay) {
    TForm1& f = form();
    // A convertible pair typed over as a whole leaves the entry commands enabled.
    typeKeys("kusti polkee");
    QTest::keyClick(line(f), Qt::Key_A, Qt::ControlModifier);
    typeKeys("a kissa");
    ASSERT_EQ(f.Edit1->Text(), "A KISSA");
    for (Qt::Key key : {Qt::Key_4, Qt::Key_6}) {
        SCOPED_TRACE(key == Qt::Key_4 ? "keypad 4" : "keypad 6");
        // Set anew for each key, as the first round leaves the display empty and the second would
        // then prove nothing.
        f.Edit2->SetCaption("KULKEE POSTI"); // what an earlier exchange may have left
        QTest::keyClick(line(f), Qt::Key_End);
        // Four steps left from the end of the 7 characters give caret 3. A completed exchange
        // would move the caret to the end, so staying at 3 shows that the entry was not rewritten.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(line(f), Qt::Key_Left);
        ASSERT_EQ(f.Edit1->SelStart(), 3);
        keypad(f, key);
        EXPECT_EQ(f.Edit2->Caption(), "");
        EXPECT_EQ(f.Edit1->Text(), "A KISSA");
        EXPECT_EQ(f.Edit1->SelStart(), 3);
        // Only the display is emptied. The buttons stay enabled and the focus stays in the entry,
        // so the user can go on editing.
        for (plat::BitBtn* b : {f.tyhjenna, f.BitBtn2, f.BitBtn4, f.BitBtn5})
            EXPECT_TRUE(b->Enabled()) << b->Name;
        EXPECT_EQ(focused(), line(f));
    }
}

TEST_F(EntryCommandsTest, KeypadWithoutNumLockOnlyMovesTheCaret) {
    TForm1& f = form();
    typeKeys("kusti polkee");
    // Up and Left go back one place, Down and Right forward one, so the caret runs 12, 11, 12, 11,
    // 12 and ends where it began.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right})
        keypad(f, key);
    EXPECT_EQ(f.Edit1->Text(), "KUSTI POLKEE");
    EXPECT_EQ(f.Edit2->Caption(), "POSTI KULKEE");
    EXPECT_EQ(f.Edit1->SelStart(), 12);
}

TEST_F(EntryCommandsTest, MenuItemsRunTheExchangesWhileTheButtonsAreDisabled) {
    TForm1& f = form();
    typeKeys("kusti");
    // Makes sure of the premise: a single word leaves the button disabled, so what follows can
    // only come from the menu item.
    ASSERT_FALSE(f.BitBtn4->Enabled());
    // Exchange of fields with an empty display: the entry empties and the display shows KUSTI.
    choose(f.Vaihdaylalatekstienpaikkaa1);
    EXPECT_EQ(f.Edit1->Text(), "");
    EXPECT_EQ(f.Edit2->Caption(), "KUSTI");
    EXPECT_FALSE(f.tyhjenna->Enabled());
    EXPECT_EQ(f.Edit1->SelStart(), 0);

    // The second word has one letter, so the words are not exchanged. The "X" in the display makes
    // its emptying visible.
    f.Edit1->SetText("KUSTI P");
    f.Edit2->SetCaption("X");
    choose(f.Vaihdasanojenjrjestyskentss1);
    EXPECT_EQ(f.Edit1->Text(), "KUSTI P");
    EXPECT_EQ(f.Edit2->Caption(), "");
}

TEST_F(EntryCommandsTest, WordExchangeMovesWholeWords) {
    TForm1& f = form();
    struct Case {
        std::string entry, afterEntry, afterDisplay;
    };
    const std::string long35(35, 'L');
    // The entry is split at its first space only, so "AB CD EF" becomes "CD EF" + " " + "AB". In
    // the last case the display takes 27 of the 35 letters, 25 in place and 2 moved to the other
    // word, while the entry keeps them all.
    const std::vector<Case> cases = {
        {"AB CD EF", "CD EF AB", "EF CD AB"},
        {"KUKKA KUKKA", "KUKKA KUKKA", "KUKKA KUKKA"},
        {"KU " + long35, long35 + " KU", "KU" + std::string(25, 'L') + " LL"},
    };
    for (const auto& c : cases) {
        f.Edit1->SetText(c.entry);
        // The display must be worked out again even when the exchange gives the same text, as with
        // "KUKKA KUKKA".
        f.Edit2->SetCaption("stale");
        press(f.BitBtn5);
        EXPECT_EQ(f.Edit1->Text(), c.afterEntry);
        EXPECT_EQ(f.Edit2->Caption(), c.afterDisplay) << c.entry;
        EXPECT_EQ(f.Edit1->SelStart(), static_cast<int>(c.afterEntry.size()));
    }
}

TEST_F(EntryCommandsTest, ExchangingBackPutsTheCaretWhereTheShorterTextEnded) {
    TForm1& f = form();
    const std::string longWord = "ABCDEFGHIJKLMNOPQRSTUVWXYZAB"; // 28 letters: the transform drops one
    // The entry has 28 + 1 + 2 = 31 characters and its transform 30. The second exchange brings
    // the 31 back but leaves the caret at 30, the length of the text it replaced.
    f.Edit1->SetText(longWord + " XY");
    press(f.BitBtn4);
    press(f.BitBtn4);
    EXPECT_EQ(f.Edit1->Text(), longWord + " XY");
    EXPECT_EQ(f.Edit1->SelStart(), static_cast<int>(longWord.size() + 3 - 1));
}

TEST_F(EntryCommandsTest, ClearEmptiesBothAndDisablesTheEntryCommands) {
    TForm1& f = form();
    typeKeys("kusti polkee");
    // Alt+X is the keyboard way to the clear command, which also leaves the focus in the entry.
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(f.Edit1->Text(), "");
    EXPECT_EQ(f.Edit2->Caption(), "");
    for (plat::BitBtn* b : {f.tyhjenna, f.BitBtn2, f.BitBtn4, f.BitBtn5})
        EXPECT_FALSE(b->Enabled()) << b->Name;
    EXPECT_EQ(focused(), qtWidget(f.Edit1));

    // On an empty entry the change handling still runs.
    int changes = 0;
    // Takes the place of the handler assigned before, so from here on changes are only counted.
    f.Edit1->OnChange = [&](plat::Object*) { ++changes; };
    // Called directly because the button is disabled by now. QLineEdit reports no change when
    // empty text is set to empty, so the count of 1 shows that clearing runs the handler itself.
    f.tyhjenna->Click();
    EXPECT_EQ(changes, 1);
}

TEST_F(EntryCommandsTest, FocusFromAnotherControlSelectsTheWholeEntry) {
    TForm1& f = form();
    typeKeys("kusti polkee");
    // The focus has to leave the entry first, since only its arrival from elsewhere selects the
    // text.
    qtWidget(f.ListBox1)->setFocus();
    f.Edit1->SetFocus();
    EXPECT_EQ(line(f)->selectedText(), "KUSTI POLKEE");
    // Already focused: nothing changes.
    f.Edit1->SetSelStart(3);
    f.Edit1->SetFocus();
    EXPECT_FALSE(line(f)->hasSelectedText());
    EXPECT_EQ(f.Edit1->SelStart(), 3);
    // A position past the end is brought back to the text's length, 12.
    f.Edit1->SetSelStart(99);
    EXPECT_EQ(f.Edit1->SelStart(), 12);
}

TEST_F(EntryCommandsTest, CharactersTypedWhileTheWindowHoldsTheFocusGoNowhere) {
    TForm1& f = form();
    typeKeys("ab cd");
    qtWidget(f.BitBtn2)->setFocus();
    // Disabling the focused button leaves the focus with the window itself, which the next line
    // makes sure of.
    f.BitBtn2->SetEnabled(false); // the focused control goes away
    ASSERT_TRUE(f.hasOwnFocus());
    // A letter, a space and a digit are sent to the window's client widget; none of them may be
    // passed on to the entry.
    QTest::keyClicks(qtClient(f), "x 1");
    EXPECT_EQ(f.Edit1->Text(), "AB CD");
}
