// Adding, refusing, removing, previewing and copying rows, on the real window.

#include "support/ExactRows.h"
#include "support/FormFixture.h"

#include "platform/BitBtn.h"
#include "platform/Clipboard.h"
#include "platform/Edit.h"
#include "platform/ListBox.h"
#include "platform/Menu.h"
#include "platform/MessageDialog.h"
#include "platform/StaticText.h"
#include "platform/StatusBar.h"
#include "ui/ListDocument.h"
#include "ui/Messages.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace testing_support;

namespace {

// Rows get into the list by two roads here. add() goes through the entry and its shortcut, so the
// form's own rules apply; load() writes the list box's items directly, for rows the entry would
// not give, such as an empty or a lower-case one.
class ListCommandsTest : public FormTest {
protected:
    // The entry is cleared first, so that text left there does not run into the new one.
    void add(const QString& typed) {
        form().Edit1->Clear();
        typeKeys(typed);
        QTest::keyClick(qtWidget(form().Edit1), Qt::Key_V, Qt::AltModifier);
    }
    // The list sorts what it is given, so tests that need a row's place afterwards look it up by
    // its text.
    void load(std::vector<std::string> rows) { form().ListBox1->Items.Assign({rows.begin(), rows.end()}); }
    // Scrolls before measuring: a row out of view has its rectangle outside the viewport, and a
    // click there would miss it.
    QPoint rowCentre(int row) {
        auto* view = static_cast<QAbstractItemView*>(qtWidget(form().ListBox1));
        view->scrollTo(view->model()->index(row, 0));
        return view->visualRect(view->model()->index(row, 0)).center();
    }
    QWidget* viewport() { return static_cast<QAbstractItemView*>(qtWidget(form().ListBox1))->viewport(); }
};

} // namespace

TEST_F(ListCommandsTest, AddedRowsStandInFinnishOrder) {
    for (const char* pair :
         {"kala putki", "öljy makkara", "aamu kahvi", "zebra vauva", "åke wahlberg", "vesi waltteri"})
        add(QString::fromUtf8(pair));
    // Å and Ö come after Z in Finnish, not beside A and O. The rows are typed in another order and
    // in lower case, so both the sorting and the capitals are the form's work.
    const std::vector<std::string> expected = {cp("AAMU KAHVI"),  cp("KALA PUTKI"),   cp("VESI WALTTERI"),
                                               cp("ZEBRA VAUVA"), cp("ÅKE WAHLBERG"), cp("ÖLJY MAKKARA")};
    EXPECT_EQ(rows(), expected);
}

TEST_F(ListCommandsTest, AddingSelectsTheRowAndClearsTheEntry) {
    TForm1& f = form();
    add("kala putki");
    EXPECT_EQ(rows(), std::vector<std::string>{"KALA PUTKI"});
    EXPECT_EQ(f.ListBox1->ItemIndex(), 0);
    // The caption counts from 1 and the index from 0: row 0 reads as 1, and no selection, -1,
    // reads as 0.
    EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: 1");
    EXPECT_EQ(f.Edit1->Text(), "");
    EXPECT_EQ(f.Edit2->Caption(), "");
    EXPECT_FALSE(f.BitBtn2->Enabled());
    EXPECT_FALSE(f.BitBtn7->Enabled()); // no list file named yet
    EXPECT_EQ(focused(), qtWidget(f.Edit1));

    // A row that sorts first becomes row 0, selected and first visible.
    add("aa bb");
    EXPECT_EQ(f.ListBox1->ItemIndex(), 0);
    EXPECT_EQ(f.ListBox1->TopIndex(), 0);
    EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: 1");
}

TEST_F(ListCommandsTest, AnAddedRowBecomesTheFirstVisibleRowWhereverItSorts) {
    TForm1& f = form();
    // 300 rows of letters, AAA AA to LNA AA, as the entry takes no digits.
    std::vector<std::string> rows;
    // i / 26 picks the first letter and i % 26 the second: i = 135 gives FFA AA. FFF BB therefore
    // goes in at 136, FFG BB at 137, and LZZ BB after the last row, at 302.
    for (int i = 0; i < 300; ++i)
        rows.push_back(std::string{char('A' + i / 26), char('A' + i % 26), 'A'} + " AA");
    load(rows);
    QApplication::processEvents();
    ASSERT_EQ(f.ListBox1->TopIndex(), 0);
    auto* view = static_cast<QAbstractItemView*>(qtWidget(f.ListBox1));
    // Integer division drops a row cut off by the bottom edge: 100 pixels of 13-pixel rows count
    // as 7.
    const int wholeRows = viewport()->height() / view->visualRect(view->model()->index(0, 0)).height();
    // The first sorts below the visible rows, the second just below the first, which shows;
    // the last sorts at the end, which the list scrolls to as far as it can.
    for (const char* typed : {"FFF BB", "FFG BB", "LZZ BB"}) {
        SCOPED_TRACE(typed);
        add(typed);
        const int r = f.ListBox1->ItemIndex();
        ASSERT_GE(r, 0);
        EXPECT_EQ(f.ListBox1->Items[r], typed);
        // The new row goes to the top unless too few rows follow it. With 20 whole rows, index 136
        // of 301 rows is reached as it is, while index 302 of 303 stops the top at 283.
        EXPECT_EQ(f.ListBox1->TopIndex(), std::min(r, f.ListBox1->Items.Count() - wholeRows));
    }
    // Without this the last case could pass on the same branch as the first two, and the stop at
    // the end would go untested.
    EXPECT_GT(f.ListBox1->ItemIndex(), f.ListBox1->Items.Count() - wholeRows) << "the end was reached";
}

TEST_F(ListCommandsTest, AddingWithANamedFileEnablesSave) {
    TForm1& f = form();
    f.document->ListFileName = "/tmp/lista.txt";
    add("kala putki");
    // Save needs both a named file and a change. The name alone does not turn it on; the add
    // supplies the change.
    EXPECT_TRUE(f.BitBtn7->Enabled());
    EXPECT_TRUE(f.Tallenna1->Enabled());
}

TEST_F(ListCommandsTest, RefusedEntries) {
    TForm1& f = form();
    add("kala putki");
    struct Case {
        QString typed;
        std::string entry, message;
    };
    // The second entry is typed in mixed case and capitalised as it goes in, so it meets the KALA
    // PUTKI already there.
    const std::vector<Case> cases = {
        {"", "", velmo::MsgEmptyEntry},
        {"Kala Putki", "KALA PUTKI", velmo::MsgRepeatedRow},
    };
    for (const auto& c : cases) {
        f.Edit1->Clear();
        typeKeys(c.typed);
        plat::MessageDialog::setNextAnswer(plat::MsgResult::Ok);
        choose(f.Vielistaan1);
        ASSERT_TRUE(plat::MessageDialog::last());
        EXPECT_EQ(plat::MessageDialog::last()->text, c.message);
        EXPECT_EQ(plat::MessageDialog::last()->kind, plat::MsgKind::Information);
        EXPECT_EQ(plat::MessageDialog::last()->buttons, plat::MsgButtons::Ok);
        EXPECT_EQ(rows(), std::vector<std::string>{"KALA PUTKI"});
        EXPECT_EQ(f.Edit1->Text(), c.entry) << "the entry keeps its text";
    }
    // The loop compares the text with this same constant, so it would not notice the trailing
    // space being lost.
    EXPECT_EQ(velmo::MsgRepeatedRow.back(), ' ');
}

TEST_F(ListCommandsTest, TheMenuAddsAnyNonEmptyEntry) {
    TForm1& f = form();
    typeKeys("kusti");
    ASSERT_FALSE(f.BitBtn2->Enabled());
    choose(f.Vielistaan1);
    EXPECT_EQ(rows(), std::vector<std::string>{"KUSTI"});
}

TEST_F(ListCommandsTest, RemovingAsksFirst) {
    TForm1& f = form();
    f.document->ListFileName = "/tmp/lista.txt";
    load({"AA BB", "KALA PUTKI", "ZZ YY"});
    f.ListBox1->SetItemIndex(1);

    plat::MessageDialog::setNextAnswer(plat::MsgResult::No);
    press(f.BitBtn3);
    EXPECT_EQ(plat::MessageDialog::last()->text, "Poistetaanko KALA PUTKI rivi ??");
    EXPECT_EQ(plat::MessageDialog::last()->buttons, plat::MsgButtons::YesNo);
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: 2");
    EXPECT_FALSE(f.BitBtn7->Enabled());

    plat::MessageDialog::setNextAnswer(plat::MsgResult::Cancel); // the close box
    press(f.BitBtn3);
    EXPECT_EQ(rows().size(), 3u);

    plat::MessageDialog::setNextAnswer(plat::MsgResult::Yes);
    choose(f.Poistalistasta1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"AA BB", "ZZ YY"}));
    // The selection does not move on to a neighbour, so another removal needs a new choice, as the
    // next step shows.
    EXPECT_EQ(f.ListBox1->ItemIndex(), -1);
    EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: 0");
    EXPECT_TRUE(f.BitBtn7->Enabled());

    plat::MessageDialog::setNextAnswer(plat::MsgResult::Ok);
    press(f.BitBtn3);
    EXPECT_EQ(plat::MessageDialog::last()->text, velmo::MsgNoSelection);
    EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: 0");
}

TEST_F(ListCommandsTest, ClickingARowPreviewsItsSpoonerism) {
    TForm1& f = form();
    load({"A POLKEE", "AB", "KALA PUTKI", "KUSTI P"});
    struct Case {
        std::string row, status;
    };
    // The first two letters of the words change places: KA and PU give PULA KATKI. The other rows
    // lack a second word or have a word of one letter. They come after a row with a preview, so an
    // empty status also shows that the old text was cleared.
    const std::vector<Case> cases = {
        {"KALA PUTKI", " Sananmuunnoksena: PULA KATKI"},
        {"AB", ""},
        {"A POLKEE", ""},
        {"KUSTI P", ""},
    };
    for (const auto& c : cases) {
        const int row = indexOfExact(f.ListBox1->Items, c.row);
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, rowCentre(row));
        EXPECT_EQ(f.ListBox1->ItemIndex(), row);
        EXPECT_EQ(f.SB1->SimpleText(), c.status) << c.row;
        EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: " + std::to_string(row + 1));
    }
    EXPECT_EQ(focused(), qtWidget(f.ListBox1));
    // A second click on the selected row shows its preview again.
    const int row = indexOfExact(f.ListBox1->Items, "KALA PUTKI");
    // The loop ended on another row, so this click moves the selection back; the next one falls on
    // a row already selected and must still reach the handler.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, rowCentre(row));
    f.SB1->SetSimpleText("");
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, rowCentre(row));
    EXPECT_EQ(f.SB1->SimpleText(), " Sananmuunnoksena: PULA KATKI");
}

TEST_F(ListCommandsTest, DoubleClickCopiesTheRow) {
    TForm1& f = form();
    load({"AA BB", cp("KÄSI PÖLLÖ")});
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("KÄSI PÖLLÖ"));
    EXPECT_EQ(f.SB1->SimpleText(), cp("Leikepöydälle kopioitu \"KÄSI PÖLLÖ\""));
    EXPECT_EQ(focused(), qtWidget(f.Edit1));
}

TEST_F(ListCommandsTest, FailuresEndTheHandlersInTheErrorBox) {
    TForm1& f = form();
    load({"AA BB"});
    // Called directly, since a click on a row would select it first and the handler would not meet
    // index -1. The exception comes out of dispatch as the box that is read here.
    BoxSeen seen = closeModalBox([&] { plat::dispatch([&] { f.ListBox1Click(f.ListBox1); }); });
    EXPECT_EQ(seen.text, "List index out of bounds (-1)");
    EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: 0");
    EXPECT_EQ(f.SB1->SimpleText(), " ");

    f.ListBox1->SetItemIndex(0);
    f.SB1->SetSimpleText("before");
    plat::Clipboard::setBackend(std::make_unique<UnavailableClipboard>());
    seen = closeModalBox([&] { plat::dispatch([&] { f.ListBox1DblClick(f.ListBox1); }); });
    plat::Clipboard::setBackend(nullptr);
    EXPECT_EQ(seen.text, "Cannot open clipboard.");
    // The status is written after the copy, so a failed copy leaves the earlier text.
    EXPECT_EQ(f.SB1->SimpleText(), "before");
}

TEST_F(ListCommandsTest, AnEmptyLoadedRowTakesTheSelectionAfterAnAdd) {
    TForm1& f = form();
    load({"AA BB", "", "CC DD"});
    add("kala putki");
    // The add leaves the entry empty, which is exactly this row's text, so the selection ends here
    // and not on KALA PUTKI.
    const int empty = indexOfExact(f.ListBox1->Items, "");
    EXPECT_EQ(f.ListBox1->ItemIndex(), empty);
    EXPECT_EQ(f.ListBox1->TopIndex(), empty);
    EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: " + std::to_string(empty + 1));
}

TEST_F(ListCommandsTest, ALoadedLowerCaseRowBlocksItsCapitalForm) {
    TForm1& f = form();
    // Two comparisons differ here: the scan that follows the entry is exact and selects nothing,
    // while the check for a repeated row ignores case and refuses the add.
    load({"kala putki"});
    f.Edit1->SetText("KALA PUTKI");
    EXPECT_EQ(f.ListBox1->ItemIndex(), -1); // the exact scan does not match
    plat::MessageDialog::setNextAnswer(plat::MsgResult::Ok);
    press(f.BitBtn2);
    EXPECT_EQ(plat::MessageDialog::last()->text, velmo::MsgRepeatedRow);
    EXPECT_EQ(rows().size(), 1u);
}
