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
#include "ui/Messages.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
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
    // Neither the dictionary's headwords nor the word forms are installed.
    void withoutWordLists() {
        velmo::WordSourcePaths none = sources(indexPath() + ".puuttuu");
        none.wordForms += ".puuttuu";
        form().setWordSources(none);
    }
    // A word list of many of ILTA's partners, for the partner search before its first search.
    void useManyPartners() {
        const std::string path = dir.filePath("many.index").toStdString();
        std::ofstream index(path, std::ios::binary);
        index << "00databaseutf8\tA\tB\nilta\tB\tC\n";
        for (const char* word :
             {"kuljettaa", "mallastaa",  "mukava",    "vakava",   "deka",       "kuljetus", "maltti",
              "mukina",    "vakavoida",  "desi",      "kultti",   "matara",     "mustua",   "valmentaa",
              "kunnostus", "matkija",    "valtti",    "muka",     "kuvallinen", "maari",    "muta",
              "vaari",     "kuvata",     "maho",      "mutu",     "valo",       "kuka",     "mataa",
              "muuri",     "vasa",       "kulma",     "vatu",     "kulo",       "kumea",    "kunto",
              "kutu",      "kuva",       "dempata",   "keikka",   "kiltti",     "kuikka",   "maalainen",
              "mukainen",  "vaikka",     "jakaus",    "jokainen", "polkea",     "alkio",    "keltainen",
              "kirkkaus",  "kuljettaja", "mallastus", "mukavuus", "vakaus",     "pompata",  "tunnoton",
              "joka",      "kitara",     "kultainen", "matelija", "vakavasti",  "muki",     "jaa",
              "tutkija",   "joki",       "posti",     "halonen",  "jatkua"})
            index << word << "\tD\tE\n";
        index.close();
        // The forms their results need.
        const std::string formsPath = dir.filePath("many.traineddata").toStdString();
        std::ofstream forms(formsPath, std::ios::binary);
        std::vector<std::string> needed;
        std::istringstream words(
            "delta iho iikka iiri iki ikinä ikä ikäinen ikävä ikävästi ikävöidä iljettää "
            "iljetys ilkeä illastaa ilma ilmentää ilo iltti imeä innostus into isi isti istua "
            "isä itara itkijä itu itä itää iva ivallinen ivata jolta kelta kilta kulta malta "
            "multa polta tulta valta harja talonen jalta itkua");
        for (std::string word; words >> word;)
            needed.push_back(word);
        forms << tessdata::buildFile(needed).file;
        forms.close();
        velmo::WordSourcePaths paths = sources(path);
        paths.wordForms = formsPath;
        form().setWordSources(paths);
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
    QWidget* bar(const char* name) { return qtWindow(form())->findChild<QWidget*>(name); }
    QLabel* note() { return qtWindow(form())->findChild<QLabel*>("EhdotuksetNote"); }
    QWidget* toolWindow() { return qtWindow(form())->findChild<QWidget*>("Ehdotukset"); }
    // The keyboard in the suggestions window, as F6 gives it.
    void keyboardToWindow() {
        if (QApplication::activeWindow() != toolWindow())
            QTest::keyClick(focused(), Qt::Key_F6);
        ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == toolWindow(); }));
    }
    // The partner rows as they are now, without waiting: partner, result and marks.
    struct Row {
        std::string word, result, marks;
        bool operator<(const Row& o) const { return word < o.word; }
    };
    std::vector<Row> rowsNow() {
        std::vector<Row> now;
        for (int r = ruleRows; r < rowCount(); ++r)
            now.push_back({drawn(r, 0), drawn(r, 1), drawn(r, 2)});
        return now;
    }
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
    withoutWordLists();
    openWindow();
    typeInEntry("ILTA");
    EXPECT_EQ(partnersShown(), (std::vector<std::string>{"Parit"}));
    EXPECT_EQ(drawn(ruleRows, 2), "Sanalista puuttuu (dict-freedict-fin-eng ei ole asennettu)");
}

TEST_F(PartnerWindowTest, WithoutTheWordFormsTheSearchGoesOnAndSaysSoOnce) {
    velmo::WordSourcePaths noForms = sources(indexPath());
    noForms.wordForms += ".puuttuu";
    form().setWordSources(noForms);
    openWindow();
    typeInEntry("ILTA");
    partnersShown();
    ASSERT_NE(note(), nullptr);
    // The headwords alone give MULTA and IKÄVÄ no more: no partners, and why.
    EXPECT_EQ(plat::win1252::fromQt(note()->text()),
              "0 paria; Sanamuodot puuttuvat (tesseract-ocr-fin ei ole asennettu)");
}

// Every partner has its row, however many there are, and the bar counts them.
TEST_F(PartnerWindowTest, EveryPartnerHasARowAndTheCountSaysHowMany) {
    useManyPartners();
    openWindow();
    typeInEntry("ilta");
    const auto shown = partnersShown();
    ASSERT_GT(shown.size(), 40u);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size());
    EXPECT_EQ(rowOf("Parit"), -1);
    ASSERT_NE(note(), nullptr);
    EXPECT_EQ(plat::win1252::fromQt(note()->text()), std::to_string(shown.size()) + " paria");
    // The last is reached by the keyboard and scrolled into sight.
    keyboardToWindow();
    QTest::keyClick(table(), Qt::Key_End);
    EXPECT_EQ(form().Ehdotukset->ItemIndex(), rowCount() - 1);
    EXPECT_TRUE(table()->viewport()->rect().contains(table()->visualRect(index(rowCount() - 1, 0))));
    EXPECT_EQ(drawn(rowCount() - 1, 0), shown.back());
}

// The bar's prefix, order and filters, each by keyboard or mouse, arrange the partners already
// found at once, without a search; a newer word's partners come arranged likewise.
TEST_F(PartnerWindowTest, TheBarArrangesThePartnersFoundAtOnce) {
    useManyPartners();
    openWindow();
    typeInEntry("ilta");
    partnersShown();
    const std::vector<Row> all = rowsNow();
    ASSERT_GT(all.size(), 40u);
    auto sameRows = [](std::vector<Row> a, std::vector<Row> b) {
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](const Row& x, const Row& y) {
                   return x.word == y.word && x.result == y.result && x.marks == y.marks;
               });
    };
    auto without = [&](const std::function<bool(const Row&)>& out) {
        std::vector<Row> kept;
        std::copy_if(all.begin(), all.end(), std::back_inserter(kept), [&](const Row& r) { return !out(r); });
        return kept;
    };
    auto subset = [&](const std::vector<Row>& now) {
        std::set<std::string> words;
        for (const Row& r : all)
            words.insert(r.word);
        return std::all_of(now.begin(), now.end(), [&](const Row& r) { return words.count(r.word) > 0; });
    };
    auto combo = [&] { return static_cast<QComboBox*>(bar("partnerOrder")); };
    auto check = [&](const char* name) { return static_cast<QCheckBox*>(bar(name)); };
    struct Case {
        const char* what;
        std::function<void()> act, undo;
        std::function<void(const std::vector<Row>&)> expect;
    };
    const std::vector<Case> cases = {
        {"a prefix typed after Tab from the rows",
         [&] {
             keyboardToWindow();
             QTest::keyClick(table(), Qt::Key_Tab);
             ASSERT_EQ(focused(), bar("partnerPrefix"));
             QTest::keyClicks(focused(), "ku");
         },
         [&] { static_cast<QLineEdit*>(bar("partnerPrefix"))->clear(); },
         [&](const std::vector<Row>& now) {
             EXPECT_TRUE(sameRows(now, without([](const Row& r) { return r.word.rfind("KU", 0) != 0; })));
             EXPECT_EQ(plat::win1252::fromQt(note()->text()),
                       velmo::PartnerCountText(now.size(), all.size()));
         }},
        {"the alphabetical order chosen with the mouse",
         [&] {
             QTest::mouseClick(combo(), Qt::LeftButton);
             ASSERT_TRUE(waitFor([&] { return combo()->view()->isVisible(); }));
             QAbstractItemView* items = combo()->view();
             const QPoint at = items->visualRect(items->model()->index(2, 0)).center();
             QTest::mouseMove(items->viewport(), at);
             QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, at);
         },
         [&] { form().partnerOrder->SetItemIndex(0); },
         [&](const std::vector<Row>& now) {
             EXPECT_TRUE(sameRows(now, all));
             EXPECT_TRUE(std::is_sorted(now.begin(), now.end(), [](const Row& a, const Row& b) {
                 return velmo::alphabeticallyBefore(a.word, b.word);
             }));
         }},
        {"the shortest first by the order's letter and Down",
         [&] {
             keyboardToWindow();
             QTest::keyClick(focused(), Qt::Key_J, Qt::AltModifier);
             ASSERT_EQ(focused(), combo());
             QTest::keyClick(combo(), Qt::Key_Down);
         },
         [&] { form().partnerOrder->SetItemIndex(0); },
         [&](const std::vector<Row>& now) {
             EXPECT_TRUE(sameRows(now, all));
             EXPECT_TRUE(std::is_sorted(now.begin(), now.end(), [](const Row& a, const Row& b) {
                 return a.result.size() < b.result.size();
             }));
         }},
        {"no names, clicked", [&] { QTest::mouseClick(check("noNamePartners"), Qt::LeftButton); },
         [&] { form().noNamePartners->SetChecked(false); },
         [&](const std::vector<Row>& now) {
             EXPECT_TRUE(sameRows(
                 now, without([](const Row& r) { return r.marks.find("nimi") != std::string::npos; })));
             EXPECT_LT(now.size(), all.size());
         }},
        {"clean ones, by the letter",
         [&] {
             keyboardToWindow();
             QTest::keyClick(focused(), Qt::Key_S, Qt::AltModifier);
             // The letter presses the box as a click would, a moment later.
             ASSERT_TRUE(waitFor([&] { return check("cleanPartners")->isChecked(); }));
         },
         [&] { form().cleanPartners->SetChecked(false); },
         [&](const std::vector<Row>& now) {
             EXPECT_TRUE(check("cleanPartners")->isChecked());
             for (const Row& r : now)
                 EXPECT_EQ(r.marks.find("rivo"), std::string::npos) << r.word;
             EXPECT_TRUE(subset(now));
         }},
        {"base forms only, by Space",
         [&] {
             keyboardToWindow();
             check("baseFormPartners")->setFocus();
             QTest::keyClick(check("baseFormPartners"), Qt::Key_Space);
         },
         [&] { form().baseFormPartners->SetChecked(false); },
         [&](const std::vector<Row>& now) {
             EXPECT_TRUE(check("baseFormPartners")->isChecked());
             EXPECT_TRUE(subset(now));
             EXPECT_LT(now.size(), all.size());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        // At once: no search runs, and the rows are the partners found, arranged.
        EXPECT_FALSE(searching());
        c.expect(rowsNow());
        c.undo();
        form().Edit1->SetText("");
        form().Edit1->SetText("ILTA");
        partnersShown();
        ASSERT_TRUE(sameRows(rowsNow(), all));
    }

    // A newer search's partners come as the bar says.
    form().partnerOrder->SetItemIndex(static_cast<int>(velmo::PartnerOrder::Alphabetical));
    form().Edit1->SetText("");
    form().Edit1->SetText("ILTA");
    partnersShown();
    const std::vector<Row> later = rowsNow();
    ASSERT_GT(later.size(), 1u);
    EXPECT_TRUE(std::is_sorted(later.begin(), later.end(), [](const Row& a, const Row& b) {
        return velmo::alphabeticallyBefore(a.word, b.word);
    }));
}

// A screen reader hears a partner's row under a title that names partners too, and each of the
// bar's controls by its name, role and state; the count is the rows' description.
TEST_F(PartnerWindowTest, AScreenReaderHearsThePartnersAndTheBar) {
    openWindow();
    typeInEntry("ilta");
    partnersShown();
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(table());
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(rows->tableInterface(), nullptr);
    auto titleOver = [&](int row) {
        QAccessibleInterface* cell = rows->tableInterface()->cellAt(row, 0);
        EXPECT_NE(cell, nullptr);
        const auto titles =
            cell ? cell->tableCellInterface()->columnHeaderCells() : QList<QAccessibleInterface*>();
        const QString title = titles.isEmpty() ? QString() : titles.front()->text(QAccessible::Name);
        // Qt makes the title cells for the asker, who lets them go through its registry.
        for (QAccessibleInterface* t : titles)
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(t));
        return title;
    };
    const QString overPartner = titleOver(rowOf("MUKAVA")), overRule = titleOver(1);
    EXPECT_TRUE(overPartner.contains("pari")) << overPartner.toStdString();
    EXPECT_TRUE(overRule.contains(QString::fromUtf8("Sääntö"))) << overRule.toStdString();
    EXPECT_EQ(rows->text(QAccessible::Description), "3 paria");

    struct Case {
        const char* name;
        QAccessible::Role role;
        QString accessibleName;
    };
    for (const Case& c :
         std::vector<Case>{{"partnerPrefix", QAccessible::EditableText, "Alkaa"},
                           {"partnerOrder", QAccessible::ComboBox, QString::fromUtf8("Järjestys")},
                           {"cleanPartners", QAccessible::CheckBox, "siistit"},
                           {"baseFormPartners", QAccessible::CheckBox, "vain perusmuodot"},
                           {"noNamePartners", QAccessible::CheckBox, QString::fromUtf8("ei erisnimiä")}}) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar(c.name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), c.role);
        QString heard = a->text(QAccessible::Name);
        // A field or a choice is named by the label beside it.
        for (const auto& [label, relation] : a->relations(QAccessible::Label))
            heard = label->text(QAccessible::Name).remove(':');
        EXPECT_EQ(heard, c.accessibleName);
        EXPECT_FALSE(a->text(QAccessible::Description).isEmpty());
        EXPECT_FALSE(a->state().invisible);
    }
    QAccessibleInterface* order = QAccessible::queryAccessibleInterface(bar("partnerOrder"));
    EXPECT_EQ(order->text(QAccessible::Value), "osuvin");
    QAccessibleInterface* clean = QAccessible::queryAccessibleInterface(bar("cleanPartners"));
    EXPECT_FALSE(clean->state().checked);
    QTest::mouseClick(bar("cleanPartners"), Qt::LeftButton);
    EXPECT_TRUE(clean->state().checked);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(note())->text(QAccessible::Name),
              rows->text(QAccessible::Description));
}

// The line that says the word list is missing runs on over the empty result of its row: the
// result column keeps its room however narrow the window.
TEST_F(PartnerWindowTest, WithoutTheWordListTheResultColumnKeepsItsRoom) {
    withoutWordLists();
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
