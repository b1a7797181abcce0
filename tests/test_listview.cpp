// The list box as the user sees it: what a row shows, where the list stands after Open and New,
// the highlight under the keys and the mouse, and a failed Open that changes nothing.

#include "support/FormFixture.h"

#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/FileDialog.h"
#include "platform/ListBox.h"
#include "platform/MessageDialog.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

using namespace testing_support;

namespace {

// Drives the form's list box through its own methods, its buttons and real key and mouse events,
// and checks the result at several levels: the box's indexes, the Qt view behind it and the pixels
// on screen. The fixture's helpers fill the box or write a list file and run the event loop,
// because geometry and pixels depend on layout and painting that Qt may put off. Tests first put
// the list in a known state away from the expected one, so that a check cannot pass by chance.
// Commands that would open a file or message dialog get their answer beforehand through
// setNextAnswer.
class ListViewTest : public FormTest {
protected:
    QTemporaryDir dir;

    // The cast is unchecked and relies on the widget behind ListBox1 being an item view.
    QAbstractItemView* view() { return static_cast<QAbstractItemView*>(qtWidget(form().ListBox1)); }
    void load(const std::vector<std::string>& rows) {
        form().ListBox1->Items.Assign({rows.begin(), rows.end()});
        QApplication::processEvents();
    }
    // Counting from 100000 keeps the numbers six digits long for n up to 900000, so the rows sort
    // as text in the order of their numbers and row i of the list is rows[i]. The two million rows
    // of the failed Open run on into seven digits, where only their bulk matters.
    std::vector<std::string> numbered(int n, const std::string& prefix) {
        std::vector<std::string> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back(prefix + std::to_string(100000 + i));
        return rows;
    }
    std::string writeList(const char* name, const std::vector<std::string>& rows) {
        const QString path = dir.filePath(name);
        QFile out(path);
        // EXPECT and not ASSERT, because an ASSERT needs a function returning void. The file is
        // closed when out leaves scope, so it is complete once the caller has the path.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const std::string& r : rows) {
            out.write(r.data(), static_cast<qint64>(r.size()));
            out.write("\r\n", 2);
        }
        return path.toStdString();
    }
    void pressAndSettle(plat::BitBtn* button) {
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(press(button));
        QApplication::processEvents();
    }
    // The list's pixels as they are on screen.
    QImage shown() { return view()->viewport()->grab().toImage(); }
    QRect rowRect(int row) { return view()->visualRect(view()->model()->index(row, 0)); }
    // Whether any pixel in rect is darker than mid grey: ink of the text.
    static bool inked(const QImage& image, const QRect& rect) {
        // QRect::bottom() and right() name the last pixel inside, hence the inclusive bounds. The
        // rectangle has to lie within the image.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    }
};

} // namespace

TEST_F(ListViewTest, RowsTooWideAreClippedAtTheEdgeWithoutAnEllipsis) {
    // A W stands as tall as a capital; an ellipsis sits on the baseline. The upper half of the
    // last pixels before the edge shows ink only when the letters run on to the edge.
    const std::string wide(300, 'W');
    // The wide row is given first but stands at row 1, because "AA BB" sorts before it.
    load({wide, "AA BB"});
    const QImage image = shown();
    const QRect row = rowRect(1);
    // Takes the four columns right - 4 to right - 1. With a row 13 pixels high the height is 13 /
    // 2 - 1 = 5, so lines top + 1 to top + 5 are searched, above where an ellipsis would show.
    const QRect edge(row.right() - 4, row.top() + 1, 4, row.height() / 2 - 1);
    EXPECT_TRUE(inked(image, edge));
    // A short row leaves the same place empty.
    const QRect shortRow = rowRect(0);
    EXPECT_FALSE(inked(image, QRect(shortRow.right() - 4, shortRow.top() + 1, 4, shortRow.height() / 2 - 1)));
}

TEST_F(ListViewTest, AVeryLongRowIsDrawn) {
    const std::string huge(100 * 1000 * 1000, 'W');
    load({huge});
    const QRect row = rowRect(0);
    // Ink at the left end and, below, at the right edge shows that the row is painted across its
    // whole width and not left blank for its length.
    EXPECT_TRUE(inked(shown(), QRect(row.left(), row.top(), 40, row.height())));
    EXPECT_TRUE(inked(shown(), QRect(row.right() - 4, row.top() + 1, 4, row.height() / 2 - 1)));
}

TEST_F(ListViewTest, OpenAndNewShowTheFirstRow) {
    TForm1& f = form();
    load(numbered(500, "EKA "));
    // Scrolled well down first, so that a top row of 0 after Open can only come from Open itself.
    f.ListBox1->SetTopIndex(250);
    QApplication::processEvents();
    ASSERT_EQ(f.ListBox1->TopIndex(), 250);

    plat::FileDialog::setNextAnswer(writeList("toka.txt", numbered(600, "TOKA ")));
    pressAndSettle(f.BitBtn6);
    ASSERT_EQ(f.ListBox1->Items.Count(), 600);
    EXPECT_EQ(f.ListBox1->TopIndex(), 0);
    // Asks the Qt view which row is really under its top left corner, apart from what the box
    // reports.
    EXPECT_EQ(view()->indexAt(QPoint(1, 1)).row(), 0);

    f.ListBox1->SetTopIndex(300);
    pressAndSettle(f.BitBtn8);
    EXPECT_EQ(f.ListBox1->Items.Count(), 0);
    // An empty list has no scroll position to look at. Filling it with more than 300 rows again
    // would bring out an offset of 300 kept from before New.
    load(numbered(600, "KOLMAS "));
    EXPECT_EQ(f.ListBox1->TopIndex(), 0);
    EXPECT_EQ(view()->indexAt(QPoint(1, 1)).row(), 0);
}

TEST_F(ListViewTest, TheSelectedRowKeepsItsHighlight) {
    TForm1& f = form();
    load({"AA BB", "CC DD", "EE FF"});
    const QModelIndex second = view()->model()->index(1, 0);
    const QColor highlight = view()->palette().color(QPalette::Active, QPalette::Highlight);
    // Samples one pixel near the right edge at mid height, where the short text does not reach, so
    // it is the row's background that is compared.
    const auto highlighted = [&] {
        const QRect r = rowRect(1);
        return shown().pixelColor(r.right() - 1, r.center().y()) == highlight;
    };
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, rowRect(1).center());
    ASSERT_EQ(f.ListBox1->ItemIndex(), 1);
    ASSERT_TRUE(highlighted());

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // In a plain Qt view with single selection, Ctrl with a click can take the selection off the
    // selected row. The cases follow each other without selecting again, so each starts from what
    // the one before left.
    const std::vector<Case> cases = {
        {"ctrl+click",
         [&] {
             QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::ControlModifier, rowRect(1).center());
         }},
        {"ctrl+space", [&] { QTest::keyClick(view(), Qt::Key_Space, Qt::ControlModifier); }},
        {"space", [&] { QTest::keyClick(view(), Qt::Key_Space); }},
    };
    for (const Case& c : cases) {
        c.act();
        QApplication::processEvents();
        EXPECT_EQ(f.ListBox1->ItemIndex(), 1) << c.what;
        EXPECT_TRUE(view()->selectionModel()->isSelected(second)) << c.what;
        EXPECT_TRUE(highlighted()) << c.what;
    }
}

TEST_F(ListViewTest, AFailedOpenLeavesTheListAsItWas) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves a vast address range of its own, far beyond the limit set below. The
    // skip returns from the test before the limit is touched.
    GTEST_SKIP() << "address space limits do not mix with the address sanitizer";
#endif
    TForm1& f = form();
    load(numbered(300, "VANHA "));
    f.ListBox1->SetTopIndex(120);
    // Row 125 is already in view with row 120 at the top, so selecting it scrolls nothing. With
    // two different numbers, a reset of either one shows by itself.
    f.ListBox1->SetItemIndex(125);
    QApplication::processEvents();
    // A file that reads and splits into lines but does not fit in memory once keyed.
    const std::string big = writeList("iso.txt", numbered(2'000'000, "X "));

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    QFile statm("/proc/self/statm");
    ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
    const long long pages = statm.readAll().split(' ').value(0).toLongLong();
    rlimit tight = before;
    // The first field of statm is the address space in pages. With 100000 pages of 4096 bytes the
    // limit becomes 409600000 + 67108864 = 476708864 bytes. The file holds 900000 lines of 10
    // bytes and 1100000 of 11, 21.1 million bytes in all, so its text alone fits in the extra
    // room.
    tight.rlim_cur = static_cast<rlim_t>(pages * getpagesize() + 64 * 1024 * 1024);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    plat::FileDialog::setNextAnswer(big);
    const BoxSeen seen = closeModalBox([&] { pressAndSettle(f.BitBtn6); });
    // Restored before checking the box, since a failed ASSERT returns at once and would leave the
    // low limit on for later tests. Only the soft limit was lowered, so raising it back needs no
    // privilege.
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    ASSERT_TRUE(seen.shown);

    EXPECT_EQ(f.ListBox1->Items.Count(), 300);
    EXPECT_EQ(f.ListBox1->TopIndex(), 120);
    EXPECT_EQ(f.ListBox1->ItemIndex(), 125);
    EXPECT_EQ(view()->model()->rowCount(), 300);
    EXPECT_EQ(view()->indexAt(QPoint(1, 1)).row(), 120);
    // And it still answers the mouse.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, rowRect(122).center());
    EXPECT_EQ(f.ListBox1->ItemIndex(), 122);
    EXPECT_TRUE(view()->selectionModel()->isSelected(view()->model()->index(122, 0)));
}

// Every command that changes the rows counts a change, and nothing else does: what was made of
// the rows (the partner search's words) is made again exactly when they changed.
TEST_F(ListViewTest, EveryChangeOfTheRowsIsCounted) {
    TForm1& f = form();
    const std::string file = writeList("a.txt", {"AA BB", "CC DD"});
    auto add = [&](const char* row) {
        f.Edit1->SetText(row);
        press(f.BitBtn2);
    };
    struct Step {
        const char* what;
        std::function<void()> run;
        bool changes;
    };
    // The order matters: the second step needs the row added by the first, the click gives the
    // remove steps their selection, and Yes comes after No because it takes the row away.
    const std::vector<Step> steps = {
        {"add", [&] { add("KALA PUTKI"); }, true},
        {"add of a row there already",
         [&] {
             plat::MessageDialog::setNextAnswer(plat::MsgResult::Ok);
             add("KALA PUTKI");
         },
         false},
        {"a click on a row",
         [&] { QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, rowRect(0).center()); }, false},
        {"remove answered No",
         [&] {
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
        {"open",
         [&] {
             plat::FileDialog::setNextAnswer(file);
             press(f.BitBtn6);
         },
         true},
        {"new", [&] { press(f.BitBtn8); }, true},
    };
    for (const Step& s : steps) {
        const std::uint64_t before = f.ListBox1->Items.changes();
        s.run();
        // Only a difference is asked for, so a command may count more than one change.
        EXPECT_EQ(f.ListBox1->Items.changes() != before, s.changes) << s.what;
    }
}

TEST_F(ListViewTest, RowsReportThemselvesToAssistiveTechnology) {
    TForm1& f = form();
    load({"AA BB", "CC DD", "EE FF"});
    f.ListBox1->SetItemIndex(1);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    QAccessibleInterface* row = list->child(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(QAccessible::Name), "CC DD");
    EXPECT_TRUE(row->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);
}

TEST_F(ListViewTest, KeysScrollTheSelectedRowIntoView) {
    TForm1& f = form();
    load(numbered(5000, "RIVI "));
    qtWidget(f.ListBox1)->setFocus();
    const auto visible = [&](int row) { return view()->viewport()->rect().contains(rowRect(row)); };
    struct Step {
        Qt::Key key;
        int row;
    };
    // Each row follows from the one before: a page is 19 rows, so PageUp from 4999 gives 4980, and
    // two PageDowns from 0 give 19 and 38.
    for (const Step& s : std::vector<Step>{{Qt::Key_Home, 0},
                                           {Qt::Key_Down, 1},
                                           {Qt::Key_End, 4999},
                                           {Qt::Key_PageUp, 4980},
                                           {Qt::Key_Home, 0},
                                           {Qt::Key_PageDown, 19},
                                           {Qt::Key_PageDown, 38}}) {
        QTest::keyClick(view(), s.key);
        EXPECT_EQ(f.ListBox1->ItemIndex(), s.row) << s.key;
        EXPECT_TRUE(visible(f.ListBox1->ItemIndex())) << s.key;
    }
}

TEST_F(ListViewTest, ArrowsPastTheVisibleRowsScrollByOneRow) {
    TForm1& f = form();
    load(numbered(100, "RIVI "));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, rowRect(0).center());
    ASSERT_EQ(f.ListBox1->ItemIndex(), 0);
    // The division drops a row cut off at the bottom: 265 pixels with rows of 13 make 20 whole
    // rows.
    const int whole = view()->viewport()->height() / rowRect(0).height();
    ASSERT_GT(whole, 2);
    // Down to the last row that shows whole: the list stays.
    for (int i = 1; i < whole; ++i)
        QTest::keyClick(view(), Qt::Key_Down);
    ASSERT_EQ(f.ListBox1->ItemIndex(), whole - 1);
    ASSERT_EQ(f.ListBox1->TopIndex(), 0);
    // With 20 whole rows, selection and top go from 19 and 0 to 20 and 1, then 21 and 2. The later
    // climb back to row 2 must not scroll; the next Up gives 1 and 1.
    for (int step = 1; step <= 2; ++step) {
        QTest::keyClick(view(), Qt::Key_Down);
        EXPECT_EQ(f.ListBox1->ItemIndex(), whole - 1 + step);
        EXPECT_EQ(f.ListBox1->TopIndex(), step) << "one row further down";
        EXPECT_LE(rowRect(f.ListBox1->ItemIndex()).bottom(), view()->viewport()->rect().bottom());
    }
    // Up to the first visible row, then one past it.
    while (f.ListBox1->ItemIndex() > f.ListBox1->TopIndex())
        QTest::keyClick(view(), Qt::Key_Up);
    ASSERT_EQ(f.ListBox1->TopIndex(), 2);
    QTest::keyClick(view(), Qt::Key_Up);
    EXPECT_EQ(f.ListBox1->ItemIndex(), 1);
    EXPECT_EQ(f.ListBox1->TopIndex(), 1) << "one row further up";
}

TEST_F(ListViewTest, AFocusedListShowsItsFocusMark) {
    TForm1& f = form();
    struct Case {
        const char* what;
        std::vector<std::string> rows;
    };
    for (const Case& c : std::vector<Case>{{"empty", {}}, {"with rows", {"AA BB", "CC DD"}}}) {
        load(c.rows);
        // The focus has to be elsewhere for the first picture, and Tab from this entry is what
        // leads to the list.
        f.Edit1->SetFocus();
        QApplication::processEvents();
        const QImage before = shown();
        QTest::keyClick(focused(), Qt::Key_Tab);
        ASSERT_EQ(focused(), view()) << c.what;
        QApplication::processEvents();
        // The mark stands in the first row's place, in the list's own pixels.
        const QImage after = shown();
        // An empty list has no valid row rectangle, so a height of 13 stands in for it.
        const QRect first(0, 0, after.width(), rowRect(0).isValid() ? rowRect(0).height() : 13);
        EXPECT_NE(before.copy(first), after.copy(first)) << c.what;
        // For a first row 13 pixels high, bottom() is 12 and the comparison starts at 14, leaving
        // one line of pixels between. Below that, taking the focus must change nothing.
        EXPECT_EQ(before.copy(0, first.bottom() + 2, before.width(), 40),
                  after.copy(0, first.bottom() + 2, after.width(), 40))
            << c.what;
    }
}
