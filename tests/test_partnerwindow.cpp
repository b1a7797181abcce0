// The partners in the suggestions window, as the user meets them: typing one word lists them below
// the rules, a newer word replaces an older search, and choosing one writes the pair into the entry
// as if typed. A small word list of the test's own, real Voikko.

#include "support/FormFixture.h"
#include "support/TessdataBuilder.h"

#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/FileDialog.h"
#include "platform/ListBox.h"
#include "platform/MessageDialog.h"
#include "platform/StaticText.h"
#include "platform/ToolWindow.h"
#include "platform/text/Win1252.h"

#include <QApplication>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <fstream>
#include <functional>
#include <vector>

using namespace testing_support;

namespace {

class PartnerWindowTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        std::ofstream index(indexPath(), std::ios::binary);
        index << "00databaseutf8\tA\tB\n"
                 "ilta\tB\tC\njatkua\tD\tE\nkala\tF\tG\nkesken\tH\tI\nmukava\tJ\tK\nsakko\tL\tM\n"
                 "halonen\tN\tO\n";
        index.close();
        // The forms the results need.
        std::ofstream forms(dir.filePath("fin.traineddata").toStdString(), std::ios::binary);
        forms << tessdata::buildFile({"multa", "ik\xC3\xA4v\xC3\xA4", "kelta", "isken", "jalta", "itkua",
                                      "mullalla", "kellalla", "illalla", "harja", "talonen", "irtoa", "kilta",
                                      "itara"})
                     .file;
        forms.close();
        form().setWordSources(sources(indexPath()));
    }
    std::string indexPath() { return dir.filePath("fin-eng.index").toStdString(); }
    velmo::WordSourcePaths sources(const std::string& index) {
        velmo::WordSourcePaths paths;
        paths.dictionaryIndex = index;
        paths.wordForms = dir.filePath("fin.traineddata").toStdString();
        paths.cacheFolder = dir.filePath("cache").toStdString();
        return paths;
    }

    QTreeView* table() { return qtWindow(form())->findChild<QTreeView*>("EhdotuksetRows"); }
    QModelIndex index(int row, int column) { return table()->model()->index(row, column); }
    std::string drawn(int row, int column) {
        return plat::win1252::fromQt(index(row, column).data().toString());
    }
    int rowCount() { return table()->model()->rowCount(); }
    // The row whose first column reads text, or -1.
    int rowOf(const std::string& text) {
        for (int r = 0; r < rowCount(); ++r)
            if (drawn(r, 0) == text)
                return r;
        return -1;
    }
    bool searching() { return rowOf("Parit") >= 0 && drawn(rowOf("Parit"), 1) == "haetaan\x85"; }
    // The first column of every row below the rules, once the search has ended.
    std::vector<std::string> partnersShown() {
        EXPECT_TRUE(waitFor([&] { return !searching(); }, 20000));
        std::vector<std::string> shown;
        for (int r = ruleRows; r < rowCount(); ++r)
            shown.push_back(drawn(r, 0));
        return shown;
    }
    void openWindow() {
        QTest::keyClick(focused(), Qt::Key_F2);
        ASSERT_NE(table(), nullptr);
    }
    // Back in the main window: a click in the entry, and keys there (ASCII), wherever the window
    // system has put the keyboard meanwhile.
    void typeInEntry(const char* text) {
        QWidget* entry = qtWidget(form().Edit1);
        qtWindow(form())->activateWindow();
        QTest::mouseClick(entry, Qt::LeftButton);
        QTest::keyClick(entry, Qt::Key_End);
        QTest::keyClicks(entry, text);
    }
    QWidget* toolWindow() { return qtWindow(form())->findChild<QWidget*>("Ehdotukset"); }
    void doubleClick(int row) {
        table()->scrollTo(index(row, 0));
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {},
                           table()->visualRect(index(row, 0)).center());
    }

    QTemporaryDir dir;
    const int ruleRows = 4;
};

TEST_F(PartnerWindowTest, OneWordListsItsPartnersBelowTheRulesBestFirst) {
    openWindow();
    typeInEntry("ilta");
    EXPECT_EQ(partnersShown(), (std::vector<std::string>{"MUKAVA", "KESKEN", "JATKUA"}));
    EXPECT_EQ(drawn(1, 0), "Tarkka"); // the rules stay where they were
    const int mukava = rowOf("MUKAVA");
    EXPECT_EQ(drawn(mukava, 1), cp("MULTA IKÄVÄ"));
    EXPECT_EQ(drawn(mukava, 2), cp("kyllä, kyllä"));

    // A space and nothing yet: still the one word.
    typeInEntry(" ");
    EXPECT_EQ(partnersShown(), (std::vector<std::string>{"MUKAVA", "KESKEN", "JATKUA"}));
    // A second word: the rules of the pair alone.
    typeInEntry("m");
    EXPECT_EQ(rowCount(), ruleRows);
    // The inflected word takes its ending along.
    form().Edit1->SetText("ILLALLA");
    ASSERT_EQ(partnersShown().front(), "MUKAVA");
    EXPECT_EQ(drawn(rowOf("MUKAVA"), 1), cp("MULLALLA IKÄVÄ"));
    // A word of no partners, and no word at all.
    form().Edit1->SetText("XYZZYO");
    EXPECT_EQ(partnersShown(), (std::vector<std::string>{"Parit"}));
    EXPECT_EQ(drawn(ruleRows, 1), "ei pareja");
    form().Edit1->SetText("BRR");
    EXPECT_EQ(rowCount(), ruleRows);
}

TEST_F(PartnerWindowTest, ANewerWordReplacesTheSearchOfAnOlderOne) {
    openWindow();
    form().Edit1->SetText("ILTA");
    ASSERT_EQ(partnersShown().front(), "MUKAVA");
    // The older word's partners go at once; the newer word's are looked for.
    form().Edit1->SetText("KALA");
    EXPECT_EQ(rowCount(), ruleRows + 1);
    EXPECT_TRUE(searching());
    for (const char* word : {"ILTA", "KALA", "ILTA", "SAKKO"})
        form().Edit1->SetText(word);
    const auto shown = partnersShown();
    // Only SAKKO's partners: any of an older search would be ILTA's or KALA's.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "MUKAVA"), 0);
    for (int r = ruleRows; r < rowCount(); ++r) {
        if (drawn(r, 0) != "Parit") {
            EXPECT_EQ(drawn(r, 1).substr(drawn(r, 1).find(' ') + 1, 2), "SA") << drawn(r, 1);
        }
    }
    form().Edit1->SetText("ILTA");
    EXPECT_EQ(partnersShown().front(), "MUKAVA");
}

TEST_F(PartnerWindowTest, ChoosingAPartnerWritesThePairAsIfTyped) {
    TForm1& f = form();
    openWindow();
    typeInEntry("ILTA");
    partnersShown();
    doubleClick(rowOf("MUKAVA"));
    EXPECT_EQ(f.Edit1->Text(), "ILTA MUKAVA");
    EXPECT_EQ(f.Edit2->Caption(), "MUTA ILKAVA"); // the live conversion ran
    EXPECT_EQ(f.Edit1->SelStart(), 11);
    EXPECT_EQ(rowCount(), ruleRows);
    ASSERT_TRUE(waitFor([&] { return focused() == qtWidget(f.Edit1); }));
    // Alt+V adds it, from the entry where typing goes on.
    QTest::keyClick(focused(), Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(rows(), (std::vector<std::string>{"ILTA MUKAVA"}));

    // Enter on a partner's row does the same; on the line of none found, nothing.
    typeInEntry("ILTA");
    partnersShown();
    table()->setCurrentIndex(index(rowOf("KESKEN"), 0));
    QTest::keyClick(table(), Qt::Key_Return);
    EXPECT_EQ(f.Edit1->Text(), "ILTA KESKEN");
    f.Edit1->SetText("XYZZYO");
    partnersShown();
    doubleClick(ruleRows);
    EXPECT_EQ(f.Edit1->Text(), "XYZZYO");
}

TEST_F(PartnerWindowTest, RowsThatReplaceTheHighlightedOneComeWithoutHighlight) {
    TForm1& f = form();
    auto keyboardToTable = [&] {
        QTest::keyClick(focused(), Qt::Key_F6);
        return waitFor([&] { return focused() == table(); });
    };
    auto highlight = [&](int row) {
        ASSERT_TRUE(keyboardToTable());
        while (f.Ehdotukset->ItemIndex() < row)
            QTest::keyClick(table(), Qt::Key_Down);
    };
    struct Case {
        const char* how;
        std::function<void(int row)> choose;
    };
    const std::vector<Case> cases = {
        {"Enter",
         [&](int row) {
             highlight(row);
             QTest::keyClick(table(), Qt::Key_Return);
         }},
        {"double click", [&](int row) { doubleClick(row); }},
    };
    openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        typeInEntry("ILTA");
        partnersShown();
        c.choose(rowOf("KESKEN"));
        ASSERT_EQ(f.Edit1->Text(), "ILTA KESKEN");
        ASSERT_TRUE(waitFor([&] { return focused() == qtWidget(f.Edit1); }));
        ASSERT_EQ(rowCount(), ruleRows);
        EXPECT_EQ(f.Ehdotukset->ItemIndex(), -1);
        EXPECT_TRUE(table()->selectionModel()->selectedIndexes().isEmpty());
        // The keyboard given to the window again starts on the first row, as with fresh rows.
        ASSERT_TRUE(keyboardToTable());
        EXPECT_EQ(f.Ehdotukset->ItemIndex(), 0);
        QTest::keyClick(table(), Qt::Key_Escape);
        ASSERT_TRUE(press(f.tyhjenna));
    }

    // A newer word's partners replace the older's, highlight and all; a rule keeps its row.
    typeInEntry("ILTA");
    partnersShown();
    highlight(rowOf("MUKAVA"));
    QTest::keyClick(table(), Qt::Key_Escape);
    typeInEntry("A");
    EXPECT_EQ(f.Ehdotukset->ItemIndex(), -1);
    partnersShown();
    EXPECT_EQ(f.Ehdotukset->ItemIndex(), -1);
    f.Edit1->SetText("ILTA");
    partnersShown();
    highlight(1);
    QTest::keyClick(table(), Qt::Key_Escape);
    typeInEntry("A");
    partnersShown();
    EXPECT_EQ(f.Ehdotukset->ItemIndex(), 1);
}

TEST_F(PartnerWindowTest, TheListsWordsArePartnersToo) {
    TForm1& f = form();
    f.Edit1->SetText("KERTOA JUTTU");
    ASSERT_TRUE(press(f.BitBtn2));
    openWindow();
    f.Edit1->SetText("ILTA");
    partnersShown();
    // Not in the word list, but in the user's.
    ASSERT_GE(rowOf("KERTOA"), ruleRows);
    EXPECT_EQ(drawn(rowOf("KERTOA"), 1), "KELTA IRTOA");
    // Before KESKEN, a headword that gives KELTA too: the list's own words first.
    EXPECT_LT(rowOf("KERTOA"), rowOf("KESKEN"));
    // A row added later is there for the next word.
    f.Edit1->SetText("KITARA JUTTU");
    ASSERT_TRUE(press(f.BitBtn2));
    f.Edit1->SetText("ILTA");
    partnersShown();
    EXPECT_GE(rowOf("KITARA"), ruleRows);
}

// A row replaced in the middle of the list leaves its count and its first and last rows as they
// were; the next word's partners are still the list's words as they are now.
TEST_F(PartnerWindowTest, ARowReplacedInTheMiddleOfTheListChangesItsWords) {
    TForm1& f = form();
    for (const char* row : {"AAVA AALTO", "KERTOA JUTTU", "YLI YON"}) {
        f.Edit1->SetText(row);
        ASSERT_TRUE(press(f.BitBtn2));
    }
    openWindow();
    f.Edit1->SetText("ILTA");
    partnersShown();
    ASSERT_GE(rowOf("KERTOA"), ruleRows);

    f.Edit1->SetText("");
    f.ListBox1->SetItemIndex(1);
    plat::MessageDialog::setNextAnswer(plat::MsgResult::Yes);
    ASSERT_TRUE(press(f.BitBtn3));
    f.Edit1->SetText("KITARA JUTTU");
    ASSERT_TRUE(press(f.BitBtn2));
    ASSERT_EQ(rows(), (std::vector<std::string>{"AAVA AALTO", "KITARA JUTTU", "YLI YON"}));
    f.Edit1->SetText("ILTA");
    partnersShown();
    EXPECT_GE(rowOf("KITARA"), ruleRows);
    EXPECT_EQ(rowOf("KERTOA"), -1);
}

// The list's words are gathered from a list of up to kListWordsUpTo rows, opened as the user
// opens one; a longer list gives none.
TEST_F(PartnerWindowTest, TheListsWordsComeFromAListOfUpToTheLimit) {
    TForm1& f = form();
    openWindow();
    for (const int size : {TForm1::kListWordsUpTo, TForm1::kListWordsUpTo + 1}) {
        SCOPED_TRACE(size);
        const std::string file = dir.filePath("lista" + QString::number(size) + ".txt").toStdString();
        {
            std::ofstream out(file, std::ios::binary);
            out << "KERTOA JUTTU\r\n";
            // Rows of no words: only the count grows.
            for (int i = 1; i < size; ++i)
                out << i << "\r\n";
        }
        plat::FileDialog::setNextAnswer(file);
        ASSERT_TRUE(press(f.BitBtn6));
        ASSERT_EQ(f.ListBox1->Items.Count(), size);
        f.Edit1->SetText("ILTA");
        partnersShown();
        EXPECT_EQ(rowOf("KERTOA") >= ruleRows, size <= TForm1::kListWordsUpTo);
        f.Edit1->SetText("");
    }
}

TEST_F(PartnerWindowTest, EachResultWordIsMarkedAWordOrAName) {
    openWindow();
    typeInEntry("tarja");
    partnersShown();
    const int halonen = rowOf("HALONEN");
    ASSERT_GE(halonen, ruleRows);
    EXPECT_EQ(drawn(halonen, 1), "HARJA TALONEN");
    EXPECT_EQ(drawn(halonen, 2), cp("kyllä, nimi")); // TALONEN is a surname only
}

TEST_F(PartnerWindowTest, WithoutTheWordListOneLineSaysSo) {
    velmo::WordSourcePaths none = sources(indexPath() + ".puuttuu");
    none.wordForms += ".puuttuu";
    form().setWordSources(none);
    openWindow();
    typeInEntry("ILTA");
    EXPECT_EQ(partnersShown(), (std::vector<std::string>{"Parit"}));
    EXPECT_EQ(drawn(ruleRows, 2), "Sanalista puuttuu (dict-freedict-fin-eng ei ole asennettu)");
}

// The line that says the word list is missing runs on over the empty result of its row: the
// result column keeps its room however narrow the window.
TEST_F(PartnerWindowTest, WithoutTheWordListTheResultColumnKeepsItsRoom) {
    velmo::WordSourcePaths none = sources(indexPath() + ".puuttuu");
    none.wordForms += ".puuttuu";
    form().setWordSources(none);
    openWindow();
    typeInEntry("ILTA");
    partnersShown();
    toolWindow()->resize(380, toolWindow()->height());
    QHeaderView* header = table()->header();
    ASSERT_TRUE(waitFor([&] { return table()->viewport()->width() < 380; }));
    EXPECT_GE(header->sectionSize(1), header->sectionSizeHint(1));
    // Wide enough, the line reads whole across both.
    toolWindow()->resize(700, toolWindow()->height());
    ASSERT_TRUE(waitFor([&] { return table()->viewport()->width() > 600; }));
    EXPECT_LT(table()->fontMetrics().horizontalAdvance(index(ruleRows, 2).data().toString()),
              header->sectionSize(1) + header->sectionSize(2));
    EXPECT_EQ(index(ruleRows, 1).data(Qt::ToolTipRole), index(ruleRows, 2).data());
}

} // namespace
