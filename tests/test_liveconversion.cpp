// Typing into the real entry converts on every change and selects the row equal to it.

#include "support/ExactRows.h"
#include "support/FormFixture.h"

#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/ListBox.h"
#include "platform/StaticText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTest>
#include <random>

using namespace testing_support;

using LiveConversionTest = FormTest;

namespace {

struct Commands {
    bool add, swapFields, swapWords, clear;
    bool operator==(const Commands&) const = default;
};

Commands commands(TForm1& f) {
    return {f.BitBtn2->Enabled(), f.BitBtn4->Enabled(), f.BitBtn5->Enabled(), f.tyhjenna->Enabled()};
}

} // namespace

TEST_F(LiveConversionTest, TypingAPairFromTheLeft) {
    TForm1& f = form();
    // After each key: the entry, the display and the four entry commands.
    struct Step {
        QString keys;
        std::string entry, display;
        Commands states;
    };
    const std::vector<Step> steps = {
        {"k", "K", "", {false, false, false, true}},
        {"usti", "KUSTI", "", {false, false, false, true}},
        {" ", "KUSTI ", "", {false, false, false, true}},
        {"p", "KUSTI P", "", {false, false, false, true}},
        {"o", "KUSTI PO", "POSTI KU", {true, true, true, true}},
        {"lkee", "KUSTI POLKEE", "POSTI KULKEE", {true, true, true, true}},
    };
    for (const auto& s : steps) {
        typeKeys(s.keys);
        EXPECT_EQ(f.Edit1->Text(), s.entry);
        EXPECT_EQ(f.Edit2->Caption(), s.display) << s.entry;
        EXPECT_EQ(commands(f), s.states) << s.entry;
    }
    EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: 0");
}

TEST_F(LiveConversionTest, NonConvertibleEntriesKeepOrDropTheCommands) {
    TForm1& f = form();
    typeKeys("kusti polkee");
    // Replacing the whole pair by one letter keeps the commands beside an empty display.
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_A, Qt::ControlModifier);
    typeKeys("a");
    EXPECT_EQ(f.Edit2->Caption(), "");
    EXPECT_EQ(commands(f), (Commands{true, true, true, true}));
    // Emptying the entry disables only the clear command.
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_Backspace);
    EXPECT_EQ(commands(f), (Commands{true, true, true, false}));
}

TEST_F(LiveConversionTest, LettersEnterAsCapitals) {
    TForm1& f = form();
    typeKeys(QString::fromUtf8("käsi pöllö"));
    EXPECT_EQ(f.Edit1->Text(), cp("KÄSI PÖLLÖ"));
    EXPECT_EQ(f.Edit2->Caption(), cp("PÖSI KÄLLÖ"));
    f.Edit1->Clear();
    typeKeys(QString::fromUtf8("åßµÿšœžàé"));
    EXPECT_EQ(f.Edit1->Text(), cp("ÅßµŸŠŒŽÀÉ"));
    // A character the code page cannot hold enters as "?".
    f.Edit1->Clear();
    typeKeys(QString::fromUtf8("ЖX"));
    EXPECT_EQ(f.Edit1->Text(), "?X");
}

TEST_F(LiveConversionTest, OnChangeRunsOncePerChangeAndNotForTheSameText) {
    TForm1& f = form();
    int changes = 0;
    f.Edit1->OnChange = [&](plat::Object*) { ++changes; };
    typeKeys("ab");
    EXPECT_EQ(changes, 2);
    f.Edit1->SetText("AB");
    EXPECT_EQ(changes, 2);
    f.Edit1->SetText("CD");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(f.Edit1->SelStart(), 0); // a write puts the caret at the start
    f.Edit1->Clear();
    f.Edit1->Clear(); // clearing an empty entry still tells
    EXPECT_EQ(changes, 5);
}

TEST_F(LiveConversionTest, SelectsTheRowExactlyEqualToTheEntry) {
    TForm1& f = form();
    std::vector<std::string> rows;
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'H'; ++b)
            rows.push_back(std::string("ROW ") + a + b);
    rows.push_back("KALA PUTKI");
    rows.push_back("kala putki");
    f.ListBox1->Items.Assign({rows.begin(), rows.end()});
    QApplication::processEvents();
    int clicks = 0;
    f.ListBox1->OnClick = [&](plat::Object*) { ++clicks; };

    typeKeys("row pc");
    const int row = indexOfExact(f.ListBox1->Items, "ROW PC");
    ASSERT_GT(row, 100);
    EXPECT_EQ(f.ListBox1->ItemIndex(), row);
    EXPECT_EQ(f.ListBox1->TopIndex(), row);
    EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: " + std::to_string(row + 1));
    // A text equal to no row leaves the selection; one differing in case only selects nothing.
    typeKeys("x");
    EXPECT_EQ(f.ListBox1->ItemIndex(), row);
    f.Edit1->SetText("KALA PUTKI");
    EXPECT_EQ(f.ListBox1->Items[f.ListBox1->ItemIndex()], "KALA PUTKI");
    EXPECT_EQ(clicks, 0); // selections made by code fire no click
}

TEST_F(LiveConversionTest, OfRepeatedRowsTheLastStaysSelected) {
    TForm1& f = form();
    std::vector<std::string> rows = {"AA BB", "KALA PUTKI", "KALA PUTKI", "KALA PUTKI", "ZZ YY"};
    f.ListBox1->Items.Assign({rows.begin(), rows.end()});
    f.Edit1->SetText("KALA PUTKI");
    EXPECT_EQ(f.ListBox1->ItemIndex(), 3);
    EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: 4");
}

// The selection the row-by-row scan leaves: each exactly equal row in turn scrolled to and
// selected, the last one staying.
struct Located {
    int item, top;
    bool operator==(const Located&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Located& l) {
        return os << "{selected " << l.item << ", top " << l.top << "}";
    }
};

Located scanEveryRow(TForm1& f, const std::string& text) {
    for (int i = 0; i < f.ListBox1->Items.Count(); ++i) {
        if (f.ListBox1->Items[i] == text) {
            f.ListBox1->SetTopIndex(i);
            f.ListBox1->SetItemIndex(i);
        }
    }
    return {f.ListBox1->ItemIndex(), f.ListBox1->TopIndex()};
}

TEST_F(LiveConversionTest, FindingTheRunAgreesWithScanningEveryRow) {
    TForm1& f = form();
    // Few letters, short rows: many repeats, case variants and rows equal but for case.
    const std::vector<std::string> pieces = {"a", "A", "b", "B", cp("ä"), cp("Ä"), " ", "w", "V"};
    std::mt19937 rng(2024);
    const auto randomText = [&] {
        std::string s;
        for (int n = static_cast<int>(rng() % 4); n > 0; --n)
            s += pieces[rng() % pieces.size()];
        return s;
    };
    int queries = 0, found = 0;
    for (int list = 0; list < 25; ++list) {
        std::vector<std::string> rows(rng() % 400);
        for (auto& r : rows)
            r = randomText();
        f.ListBox1->Items.Assign({rows.begin(), rows.end()});
        const int n = f.ListBox1->Items.Count();
        for (int q = 0; q < 200; ++q, ++queries) {
            const std::string text =
                q % 3 == 0 && n > 0 ? f.ListBox1->Items[static_cast<int>(rng() % n)] : randomText();
            const int startItem = n > 0 ? static_cast<int>(rng() % (n + 1)) - 1 : -1;
            const int startTop = n > 0 ? static_cast<int>(rng() % n) : 0;
            f.ListBox1->SetItemIndex(startItem);
            f.ListBox1->SetTopIndex(startTop);
            const Located expected = scanEveryRow(f, text);
            f.ListBox1->SetItemIndex(startItem);
            f.ListBox1->SetTopIndex(startTop);
            f.LocateEntryRow(text);
            const Located got{f.ListBox1->ItemIndex(), f.ListBox1->TopIndex()};
            ASSERT_EQ(got, expected) << "\"" << text << "\" in a list of " << n;
            found += got.item != startItem;
        }
    }
    EXPECT_EQ(queries, 5000);
    EXPECT_GT(found, 1000); // the queries do find rows
}

TEST_F(LiveConversionTest, AnyNumberOfEqualRowsCostsOneSelection) {
    TForm1& f = form();
    std::vector<std::string> rows(20000, "");
    rows.push_back("KALA PUTKI");
    f.ListBox1->Items.Assign({rows.begin(), rows.end()});
    tick();
    int moves = 0;
    auto* view = static_cast<QAbstractItemView*>(qtWidget(f.ListBox1));
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, [&] { ++moves; });

    // BackSpace that empties the entry selects the last blank row.
    typeKeys("a");
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_Backspace);
    EXPECT_EQ(f.ListBox1->ItemIndex(), 19999);
    EXPECT_EQ(f.rivi->Caption(), "Valittu rivi: 20000");
    EXPECT_EQ(moves, 1);
    // Scrolled as far as the list goes towards it.
    EXPECT_EQ(f.ListBox1->TopIndex(), 20001 - view->viewport()->height() / 13);

    // Adding clears the entry: the new row is selected, and the blank rows once.
    moves = 0;
    typeKeys("kusti polkee");
    QTest::keyClick(qtWidget(f.Edit1), Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(f.ListBox1->Items.Count(), 20002);
    EXPECT_EQ(f.ListBox1->ItemIndex(), 19999);
    EXPECT_EQ(moves, 2); // to the new row, then to the last blank one

    // New clears the entry before the list.
    moves = 0;
    ASSERT_TRUE(press(f.BitBtn8));
    EXPECT_EQ(f.ListBox1->Items.Count(), 0);
    EXPECT_LE(moves, 2);
}
