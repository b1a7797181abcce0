// The suggestions window: opened and closed from the menu and with F2, filled live from the entry,
// copying a row, and costing nothing while hidden.

#include "support/FormFixture.h"

#include "engine/Suggestions.h"
#include "platform/BitBtn.h"
#include "platform/Edit.h"
#include "platform/Menu.h"
#include "platform/StaticText.h"
#include "platform/StatusBar.h"
#include "platform/ToolWindow.h"
#include "platform/speller/Speller.h"
#include "platform/text/Win1252.h"
#include "ui/Messages.h"
#include "words/WordTexts.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <set>

using namespace testing_support;

namespace {

// A fixed list of words in upper case, that takes them in any case, counting how often it is asked.
struct WordList : plat::SpellBackend {
    WordList(std::set<std::string> words, int* asked, bool installed = true)
        : words_(std::move(words)), asked_(asked), installed_(installed) {}
    bool available() override { return installed_; }
    bool accepts(const std::string& word) override {
        ++*asked_;
        return installed_ && words_.count(plat::win1252::upper(word)) > 0;
    }
    std::set<std::string> words_;
    int* asked_;
    bool installed_;
};

// The values are the row numbers in the tree and in the expected table, so their order must stay
// the order in which the window lists the rules. In a phrase the same order starts again at row 4,
// which makes row 5 the second Careful.
enum Row { TwoLetters, Careful, Consonants, Syllable };

class SuggestionWindowTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // Of the results for HAAMU KONTTI only HANTTI is in this list and KOOMU is not, so one row
        // can show both a yes and a no.
        useWords({"HAAMU", "KONTTI", "HANTTI"});
    }
    void TearDown() override {
        // The backend goes before the fixture does, since WordList holds a pointer to the
        // fixture's counter.
        plat::Speller::setBackend(nullptr);
        FormTest::TearDown();
    }
    void useWords(std::set<std::string> words, bool installed = true) {
        // Each list gets the same counter, so asked runs on across a change of words and is not
        // set back to zero.
        plat::Speller::setBackend(std::make_unique<WordList>(std::move(words), &asked, installed));
    }

    QWidget* toolWindow() { return qtWindow(form())->findChild<QWidget*>("Ehdotukset"); }
    QTreeView* rows() { return qtWindow(form())->findChild<QTreeView*>("EhdotuksetRows"); }
    QModelIndex index(int row, int column) { return rows()->model()->index(row, column); }
    int rowCount() { return rows()->model()->rowCount(); }
    QString text(int row, int column) { return index(row, column).data().toString(); }
    QString tip(int row, int column) { return index(row, column).data(Qt::ToolTipRole).toString(); }
    bool boldAt(int row, int column) { return index(row, column).data(Qt::FontRole).value<QFont>().bold(); }
    bool shown() { return toolWindow() && toolWindow()->isVisible(); }
    // What the window shows in a cell.
    std::string drawn(int row, int column) { return plat::win1252::fromQt(text(row, column)); }
    void pressF2() { QTest::keyClick(focused(), Qt::Key_F2); }
    // Alt+M opens "Muokkaa"; E is the one item there that begins with it.
    void chooseFromMenu() {
        QTest::keyClick(focused(), Qt::Key_M, Qt::AltModifier);
        ASSERT_TRUE(waitFor([&] { return qtMenu(form().Muokkaa1)->isVisible(); }));
        QTest::keyClick(qtMenu(form().Muokkaa1), Qt::Key_E);
    }
    // Right of the main window when it fits there, else left of it, and on the screen anyway.
    void expectBesideTheMainWindow() {
        const QRect main = qtWindow(form())->frameGeometry();
        const QRect tool = toolWindow()->frameGeometry();
        const QRect area = qtWindow(form())->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(tool)) << tool.x() << "," << tool.width();
        if (area.right() - main.right() >= tool.width() + 8) {
            EXPECT_GT(tool.left(), main.right());
        } else if (main.left() - area.left() >= tool.width() + 8) {
            EXPECT_LT(tool.right(), main.left());
        }
    }
    QPoint rowCentre(int row) { return rows()->visualRect(index(row, 0)).center(); }

    int asked = 0;
};

} // namespace

TEST_F(SuggestionWindowTest, TheItemEndsTheEditMenuAfterASeparator) {
    TForm1& f = form();
    const auto actions = qtMenu(f.Muokkaa1)->actions();
    // Stops the test here if the menu is too short, since the next line indexes the last but one
    // action.
    ASSERT_GE(actions.size(), 2);
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    EXPECT_EQ(actions.back(), qtAction(f.Ehdotukset1));
    EXPECT_EQ(actions.back()->text(), "Ehdotukset");
    EXPECT_EQ(actions.back()->shortcut().toString(), "F2");
    EXPECT_EQ(f.N3->Name, "N3");
}

TEST_F(SuggestionWindowTest, MenuItemAndF2ShowAndHideTheWindow) {
    TForm1& f = form();
    EXPECT_EQ(toolWindow(), nullptr); // never opened: no window at all
    chooseFromMenu();
    ASSERT_TRUE(waitFor([&] { return shown(); }));
    EXPECT_EQ(toolWindow()->windowTitle(), "Ehdotukset");
    expectBesideTheMainWindow();
    EXPECT_EQ(focused(), qtWidget(f.Edit1)); // typing goes on in the entry
    chooseFromMenu();
    EXPECT_FALSE(shown());

    pressF2();
    EXPECT_TRUE(shown());
    pressF2();
    EXPECT_FALSE(shown());
    // Shown again beside the main window, wherever that has gone.
    for (int left : {0, 400}) {
        qtWindow(f)->move(left, 0);
        pressF2();
        expectBesideTheMainWindow();
        pressF2();
    }

    pressF2();
    // Closing the window directly, without F2, must not put the toggle out of step: the next
    // single F2 has to show it again.
    toolWindow()->close();
    EXPECT_FALSE(shown());
    pressF2();
    EXPECT_TRUE(shown());
}

TEST_F(SuggestionWindowTest, TheListsWordsAreWordsToo) {
    // KOMU is no word Voikko knows, but the list's own.
    TForm1& f = form();
    f.Edit1->SetText("KOMU SANA");
    ASSERT_TRUE(press(f.BitBtn2));
    pressF2();
    typeKeys("HAAMU KONTTI");
    EXPECT_EQ(drawn(Syllable, 1), "KOMU HAANTTI");
    EXPECT_EQ(drawn(Syllable, 2), cp("kyllä, ei"));
}

TEST_F(SuggestionWindowTest, EveryKeyUpdatesEveryRule) {
    pressF2();
    ASSERT_TRUE(shown());
    EXPECT_EQ(drawn(Careful, 0), "Tarkka");
    EXPECT_EQ(drawn(Careful, 1), "\x97"); // the empty entry: no rule applies
    const std::string pair = "HAAMU KONTTI";
    // One key at a time, so the rows are also checked for half-typed entries, such as HAAMU alone
    // at n = 5 and HAAMU with a trailing space at n = 6.
    for (std::size_t n = 1; n <= pair.size(); ++n) {
        typeKeys(QString::fromStdString(pair.substr(n - 1, 1)));
        const std::string typed = pair.substr(0, n);
        // The expected text comes from the engine itself, so this loop proves that the window
        // keeps up with the entry. Whether the rules give the right words is left to the fixed
        // table below. The dash stands in where a rule returns nothing.
        EXPECT_EQ(drawn(Careful, 1), velmo::carefulRule(typed).value_or("\x97")) << typed;
        EXPECT_EQ(drawn(TwoLetters, 1), velmo::twoLetterRule(typed).value_or("\x97")) << typed;
    }
    // HAAMU KONTTI by rule: the first row swaps HA and KO, the second also keeps the vowel length
    // (HAA becomes KOO), the third swaps only H and K, and the fourth swaps HAA and KO as they
    // are. The last column answers for each word in turn, so KOAMU HANTTI reads no, yes.
    const std::vector<std::vector<std::string>> expected = {
        {"Kaksi kirjainta", "KOAMU HANTTI", "ei, kyll\xE4"},
        {"Tarkka", "KOOMU HANTTI", "ei, kyll\xE4"},
        {"Konsonantit", "KAAMU HONTTI", "ei, ei"},
        {"Tavu", "KOMU HAANTTI", "ei, ei"},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(drawn(r, c), expected[r][c]) << r << "," << c;
}

TEST_F(SuggestionWindowTest, WordsAreCheckedByVoikko) {
    // Takes the fixture's fixed list out again, so the answers below do not come from it.
    plat::Speller::setBackend(nullptr);
    pressF2();
    typeKeys("ILTA MUKAVA");
    EXPECT_EQ(drawn(Careful, 1), plat::win1252::fromQt(QString::fromUtf8("MULTA IKÄVÄ")));
    EXPECT_EQ(drawn(Careful, 2), "kyll\xE4, kyll\xE4");
    // A text set by the program must reach the rows just as typed keys do.
    form().Edit1->SetText("HAAMU KONTTI");
    EXPECT_EQ(drawn(Careful, 1), "KOOMU HANTTI");
    EXPECT_EQ(drawn(Careful, 2), "ei, kyll\xE4");
}

TEST_F(SuggestionWindowTest, WithoutADictionaryTheWordColumnSaysSoOnce) {
    useWords({}, false);
    pressF2();
    typeKeys("HAAMU KONTTI");
    // The notice stands in the first row only; the other rows keep an empty word column.
    EXPECT_EQ(drawn(TwoLetters, 2), velmo::SuggestionNoDictionary);
    for (int r : {Careful, Consonants, Syllable})
        EXPECT_EQ(drawn(r, 2), "") << r;
    // The results do not depend on a dictionary, neither in the rows nor in the main window's
    // display.
    EXPECT_EQ(drawn(Careful, 1), "KOOMU HANTTI");
    EXPECT_EQ(form().Edit2->Caption(), "KOAMU HANTTI");
}

TEST_F(SuggestionWindowTest, DoubleClickOrEnterCopiesTheResult) {
    TForm1& f = form();
    pressF2();
    typeKeys("HAAMU KONTTI");
    QTest::mouseDClick(rows()->viewport(), Qt::LeftButton, {}, rowCentre(Careful));
    EXPECT_EQ(QApplication::clipboard()->text(), "KOOMU HANTTI");
    EXPECT_EQ(f.SB1->SimpleText(), cp("Leikepöydälle kopioitu \"KOOMU HANTTI\""));

    rows()->setCurrentIndex(index(Consonants, 0));
    QTest::keyClick(rows(), Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text(), "KAAMU HONTTI");
    EXPECT_EQ(f.SB1->SimpleText(), cp("Leikepöydälle kopioitu \"KAAMU HONTTI\""));

    // A rule that does not apply has nothing to copy.
    f.Edit1->SetText("KALA");
    QTest::mouseDClick(rows()->viewport(), Qt::LeftButton, {}, rowCentre(Syllable));
    EXPECT_EQ(QApplication::clipboard()->text(), "KAAMU HONTTI");
}

TEST_F(SuggestionWindowTest, AHiddenWindowComputesNothing) {
    TForm1& f = form();
    typeKeys("HAAMU KONTTI");
    // The words were typed before the window was ever opened, so nothing may have been looked up
    // yet.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(toolWindow(), nullptr);
    pressF2();
    // Opening fills the rows at once from the text already in the entry, without another key.
    EXPECT_GT(asked, 0);
    EXPECT_EQ(drawn(Careful, 1), "KOOMU HANTTI");
    pressF2();
    // The count so far is the yardstick: changes made while the window is hidden must not add to
    // it.
    const int before = asked;
    f.Edit1->SetText("FRAKKI KONTT");
    QTest::keyClick(focused(), Qt::Key_End);
    typeKeys("I");
    EXPECT_EQ(asked, before);
    // The hidden rows still hold the result for the old entry, which shows that they were not
    // refilled.
    EXPECT_EQ(drawn(Careful, 1), "KOOMU HANTTI");
    // Shown again, it catches up with the entry.
    pressF2();
    // FRA and KO change places: KO + KKI and FRA + NTTI.
    EXPECT_EQ(drawn(Careful, 1), "KOKKI FRANTTI");
}

// What Voikko makes of compounds, phrases and names, and how the rows show it.
TEST_F(SuggestionWindowTest, CompoundsPhrasesAndNamesWithVoikko) {
    plat::Speller::setBackend(nullptr);
    TForm1& f = form();
    // The main window moved to the top of the small screen, so that below it the window has room
    // to grow to every row without covering the main window's menu or entry.
    qtWindow(f)->move(qtWindow(f)->screen()->availableGeometry().topLeft());
    pressF2();
    auto bold = [&](int row) { return boldAt(row, 1); };

    typeKeys(QString::fromUtf8("HÄLLIN APUKOULU"));
    EXPECT_EQ(drawn(Careful, 1), cp("ALLIN HÄPYKOULU"));
    EXPECT_EQ(drawn(Syllable, 1), cp("ALLIN HÄPYKOULU"));
    EXPECT_EQ(drawn(Careful, 2), cp("kyllä, rivo")); // HÄPYKOULU is one of the genre's words
    EXPECT_TRUE(bold(Careful));
    EXPECT_FALSE(bold(Consonants));                       // ÄLLIN HAPUKOULU: one word is not Finnish
    EXPECT_EQ(f.Edit2->Caption(), cp("APLLIN HÄUKOULU")); // the display as ever

    // One compound: the rows of its two members.
    QTest::keyClick(focused(), Qt::Key_X, Qt::AltModifier);
    typeKeys("HINTALAPPU");
    ASSERT_GE(rowCount(), 4); // the word's partners follow
    EXPECT_EQ(drawn(Careful, 1), "LANTA HIPPU");
    EXPECT_EQ(drawn(TwoLetters, 1), "LANTA HIPPU");
    EXPECT_TRUE(bold(Careful));
    EXPECT_EQ(f.Edit2->Caption(), "");

    // A phrase can only be pasted: the entry takes no second space from the keyboard.
    QTest::keyClick(focused(), Qt::Key_X, Qt::AltModifier);
    QApplication::clipboard()->setText("ANTTI JA HILMA");
    QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(rowCount(), 8);
    EXPECT_EQ(drawn(5, 0), "Tarkka (reunasanat)");
    EXPECT_EQ(drawn(5, 1), "HINTTI JA ALMA");
    EXPECT_EQ(drawn(5, 2), cp("rivo, kyllä, nimi")); // HINTTI is one of the genre's words, ALMA a name only
    EXPECT_TRUE(bold(5));
    EXPECT_EQ(f.Edit2->Caption(), "JATTI AN HILMA");
    // Every row is in sight.
    const QRect last = rows()->visualRect(index(7, 0));
    EXPECT_TRUE(rows()->viewport()->rect().contains(last)) << last.bottom();

    // Back to a pair: the rows of the phrase go.
    QTest::keyClick(focused(), Qt::Key_X, Qt::AltModifier);
    typeKeys("KUSTI POLKEE");
    EXPECT_EQ(rowCount(), 4);
    EXPECT_TRUE(bold(Careful));
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(drawn(r, 2).find("nimi"), std::string::npos) << r;
}

TEST_F(SuggestionWindowTest, ToolTipsTellTheRuleAndTheWholeText) {
    pressF2();
    typeKeys("HAAMU KONTTI");
    std::set<QString> abouts;
    for (int r = 0; r < 4; ++r) {
        const QString about = tip(r, 0);
        EXPECT_FALSE(about.isEmpty()) << r;
        EXPECT_FALSE(about.contains('\n')) << r;
        abouts.insert(about);
        EXPECT_EQ(tip(r, 1), text(r, 1)) << r;
        EXPECT_EQ(tip(r, 2), text(r, 2)) << r;
    }
    EXPECT_EQ(abouts.size(), 4u);
    EXPECT_TRUE(tip(Careful, 0).contains("vokaalisointu"));
    // A tool tip follows its cell as the entry changes.
    typeKeys("A");
    EXPECT_EQ(tip(Careful, 1), "KOOMU HANTTIA");

    // A phrase's rows of its outer words are named after their rules, and told apart.
    QTest::keyClick(focused(), Qt::Key_X, Qt::AltModifier);
    QApplication::clipboard()->setText("ANTTI JA HILMA");
    QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(rowCount(), 8);
    const std::vector<std::string> names = {"Kaksi kirjainta", "Tarkka", "Konsonantit", "Tavu"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn(i, 0), names[static_cast<std::size_t>(i)]);
        EXPECT_EQ(drawn(i + 4, 0), names[static_cast<std::size_t>(i)] + " (reunasanat)");
        EXPECT_FALSE(tip(i, 0).isEmpty()) << i;
        EXPECT_NE(tip(i + 4, 0), tip(i, 0)) << i;
    }
}

TEST_F(SuggestionWindowTest, ColumnsFitTheirContentsAndFollowTheWidth) {
    pressF2();
    typeKeys("HAAMU KONTTI");
    QHeaderView* header = rows()->header();
    auto fits = [&] {
        for (int c : {0, 2})
            for (int r = 0; r < rowCount(); ++r) {
                QFont font = rows()->font();
                font.setBold(boldAt(r, c));
                if (QFontMetrics(font).horizontalAdvance(text(r, c)) >= header->sectionSize(c))
                    return false;
            }
        const int sum = header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2);
        return sum == rows()->viewport()->width();
    };
    EXPECT_TRUE(fits());
    const int narrow = header->sectionSize(1);
    toolWindow()->resize(toolWindow()->width() + 200, toolWindow()->height());
    ASSERT_TRUE(waitFor([&] { return header->sectionSize(1) == narrow + 200; }));
    EXPECT_TRUE(fits());
    // A longer word mark widens its column; the result column gives the room.
    useWords({"KOOMU", "HANTTI"});
    typeKeys("I");
    EXPECT_TRUE(fits());
}

// A phrase's rows are wider than the window's first width: it grows to show every text whole,
// up to two thirds of the screen.
TEST_F(SuggestionWindowTest, APhrasesRowsAreSeenWhole) {
    plat::Speller::setBackend(nullptr);
    pressF2();
    const int first = toolWindow()->width();
    QApplication::clipboard()->setText(QString::fromUtf8("KUSTAA VAASA ON PITKÄLTI"));
    QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(rowCount(), 8);
    QHeaderView* header = rows()->header();
    auto whole = [&] {
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < rowCount(); ++r) {
                QFont font = rows()->font();
                font.setBold(boldAt(r, c));
                if (QFontMetrics(font).horizontalAdvance(text(r, c)) >= header->sectionSize(c))
                    return false;
            }
        return true;
    };
    EXPECT_TRUE(waitFor(whole)) << toolWindow()->width();
    EXPECT_GT(toolWindow()->width(), first);
    EXPECT_LE(toolWindow()->width(), toolWindow()->screen()->availableGeometry().width() * 2 / 3);
}

// The bar's controls tell the window what the user does, and only that: a choice or a check
// written by code fires nothing, a write of the value held does nothing, and each key or click of
// the user fires once. The field's text, as an entry's, fires with every change.
TEST_F(SuggestionWindowTest, TheBarsControlsTellWhatTheUserDoes) {
    TForm1& f = form();
    pressF2();
    int orders = 0, cleans = 0, prefixes = 0;
    auto counted = [](plat::NotifyEvent& event, int& count) {
        event = [&count, then = event](plat::Object* sender) {
            ++count;
            if (then)
                then(sender);
        };
    };
    counted(f.partnerOrder->OnChange, orders);
    counted(f.cleanPartners->OnClick, cleans);
    counted(f.partnerPrefix->OnChange, prefixes);
    auto* order = qtWindow(f)->findChild<QComboBox*>("partnerOrder");
    auto* clean = qtWindow(f)->findChild<QCheckBox*>("cleanPartners");
    auto* prefix = qtWindow(f)->findChild<QLineEdit*>("partnerPrefix");
    ASSERT_TRUE(order && clean && prefix);

    f.partnerOrder->SetItemIndex(2);
    f.partnerOrder->SetItemIndex(2);
    f.cleanPartners->SetChecked(true);
    f.cleanPartners->SetChecked(true);
    EXPECT_EQ(order->currentIndex(), 2);
    EXPECT_TRUE(clean->isChecked());
    EXPECT_EQ(orders + cleans, 0);

    toolWindow()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == toolWindow(); }));
    order->setFocus();
    QTest::keyClick(order, Qt::Key_Up);
    EXPECT_EQ(f.partnerOrder->ItemIndex(), 1);
    EXPECT_EQ(orders, 1);
    QTest::mouseClick(clean, Qt::LeftButton);
    EXPECT_FALSE(f.cleanPartners->Checked());
    EXPECT_EQ(cleans, 1);

    f.partnerPrefix->SetText("KA");
    f.partnerPrefix->SetText("KA");
    EXPECT_EQ(prefix->text(), "KA");
    EXPECT_EQ(prefixes, 1);
    prefix->setFocus();
    prefix->end(false);
    typeKeys(QString::fromUtf8("lä"));
    EXPECT_EQ(f.partnerPrefix->Text(), "KAL\xC4");
    EXPECT_EQ(prefixes, 3);

    // A control disabled takes no click.
    f.cleanPartners->SetEnabled(false);
    EXPECT_FALSE(clean->isEnabled());
    QTest::mouseClick(clean, Qt::LeftButton);
    EXPECT_EQ(cleans, 1);
    f.cleanPartners->SetEnabled(true);
}

TEST_F(SuggestionWindowTest, AssistiveTechnologyHearsAWindowNamedByItsCaption) {
    pressF2();
    ASSERT_TRUE(shown());
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(qtWindow(form()));
    QAccessibleInterface* tool = QAccessible::queryAccessibleInterface(toolWindow());
    // Both interfaces must exist before their roles and names are read through the pointers.
    ASSERT_NE(main, nullptr);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(main->role(), QAccessible::Window);
    EXPECT_EQ(tool->role(), QAccessible::Window);
    EXPECT_EQ(tool->text(QAccessible::Name), "Ehdotukset");
}

TEST_F(SuggestionWindowTest, ACopyGivesTheKeyboardBackToTheEntry) {
    TForm1& f = form();
    pressF2();
    typeKeys("HAAMU KONTTI");
    // The user clicks into the window, which takes the keyboard, then copies a row from it.
    auto intoTheWindow = [&](int row) {
        toolWindow()->activateWindow();
        // Activation is up to the window system and may come late, so the click waits until the
        // window really has the keyboard.
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == toolWindow(); }));
        QTest::mouseClick(rows()->viewport(), Qt::LeftButton, {}, rowCentre(row));
    };
    // One way of copying: the row clicked beforehand, the action, and the text the clipboard must
    // then hold. Enter ignores its argument, because the click has already made the row current.
    struct Case {
        const char* what;
        int row;
        std::function<void(int row)> copy;
        const char* copied;
    };
    const std::vector<Case> cases = {
        {"double click", Careful,
         [&](int row) { QTest::mouseDClick(rows()->viewport(), Qt::LeftButton, {}, rowCentre(row)); },
         "KOOMU HANTTI"},
        {"Enter", Consonants, [&](int) { QTest::keyClick(rows(), Qt::Key_Return); }, "KAAMU HONTTI"},
    };
    for (const Case& c : cases) {
        intoTheWindow(c.row);
        c.copy(c.row);
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied) << c.what;
        // The main window has to be active again before the focus check and the typing below mean
        // anything.
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == qtWindow(f); })) << c.what;
        EXPECT_EQ(focused(), qtWidget(f.Edit1)) << c.what;
        // The next letters go into the entry, the whole of which is selected as after Tab.
        typeKeys("AAMU KAHVI");
        // An exact match: had the old text not been selected, the new letters would have been
        // added to it.
        EXPECT_EQ(f.Edit1->Text(), "AAMU KAHVI") << c.what;
        // Puts the pair back, so that the next case finds the same results in its rows.
        f.Edit1->SetText("HAAMU KONTTI");
    }
}

TEST_F(SuggestionWindowTest, F6GivesTheWindowTheKeyboardAndF6OrEscapeGivesItBack) {
    TForm1& f = form();
    pressF2();
    typeKeys("HAAMU KONTTI");
    // Each way back starts from the entry with a fresh F6, so the second round also proves that
    // the first one returned properly.
    for (const Qt::Key back : {Qt::Key_F6, Qt::Key_Escape}) {
        QTest::keyClick(focused(), Qt::Key_F6);
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == toolWindow(); }));
        EXPECT_EQ(focused(), rows());
        QTest::keyClick(focused(), back);
        EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == qtWindow(f); }));
        EXPECT_EQ(focused(), qtWidget(f.Edit1));
    }
    // In the window the arrows choose a row and Enter copies it, as a double click does.
    QTest::keyClick(focused(), Qt::Key_F6);
    EXPECT_TRUE(waitFor([&] { return focused() == rows(); }));
    // Goes down until the index reaches Careful, so the test need not know whether F6 lands on the
    // first row or on none.
    while (f.Ehdotukset->ItemIndex() < Careful)
        QTest::keyClick(rows(), Qt::Key_Down);
    QTest::keyClick(rows(), Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text(), "KOOMU HANTTI");
    // Copying with Enter also hands the keyboard back, without another F6 or Escape.
    EXPECT_TRUE(waitFor([&] { return focused() == qtWidget(f.Edit1); }));
}
