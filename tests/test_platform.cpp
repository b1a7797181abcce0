// Semantics of the component layer that the window relies on.

#include "support/FormFixture.h"

#include "platform/BitBtn.h"
#include "platform/Clipboard.h"
#include "platform/Edit.h"
#include "platform/Graphics.h"
#include "platform/ListBox.h"
#include "platform/StaticText.h"
#include "platform/base/Exception.h"
#include "platform/text/Win1252.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace testing_support;
namespace cp1252 = plat::win1252;

TEST(Win1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // Starts at 1, so the zero byte is not covered; the other 255 must each map to a character of
    // their own, or the way back could not restore them.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(cp1252::fromQt(cp1252::toQt(all)), all);
    // Byte 0x81 has no character in Windows-1252. It becomes the control character U+0081 instead
    // of a replacement mark, which keeps the round trip lossless.
    EXPECT_EQ(cp1252::toQt("\x80\x81\x9F\xE4"), QString::fromUtf8("€\u0081Ÿä"));
    // The emoji is two UTF-16 units in a QString but must give a single question mark, hence two
    // marks for the two characters and not three.
    EXPECT_EQ(cp1252::fromQt(QString::fromUtf8("Ж😀a")), "??a");
}

TEST(Win1252, UpperAndLowerCaseByTheCodePage) {
    struct Case {
        const char *lower, *upper;
    };
    // A fixed distance of 0x20 between the cases does not hold for the whole page: 0xFF pairs with
    // 0x9F, and 0x9A with 0x8A.
    for (auto [lower, upper] : std::vector<Case>{{"az", "AZ"},
                                                 {"\xE0\xFE", "\xC0\xDE"}, // à þ
                                                 {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},
                                                 {"_1 ?", "_1 ?"}}) {
        EXPECT_EQ(cp1252::upper(lower), upper) << lower;
        EXPECT_EQ(cp1252::lower(upper), lower) << upper;
    }
    // Neither ÷ and × nor ß and µ have another case.
    for (const char* same : {"\xF7", "\xD7", "\xDF\xB5"}) {
        // 0xF7 and 0xD7 lie 0x20 apart just as letter pairs do, so plain arithmetic on the byte
        // would turn one into the other.
        EXPECT_EQ(cp1252::upper(same), same);
        EXPECT_EQ(cp1252::lower(same), same);
    }
}

TEST(ErrorBox, PeriodRule) {
    struct Case {
        std::string message, shown;
    };
    // The cases fit one rule: a period is added when the last byte is greater than '.' (0x2E). So
    // '?' (0x3F) and ':' (0x3A) get one, while '!' (0x21), ')' (0x29) and '-' (0x2D) do not. The
    // byte 0xE4 counts as unsigned, and an empty message stays empty.
    const std::vector<Case> cases = {
        {"Cannot open clipboard", "Cannot open clipboard."},
        {"List index out of bounds (-1)", "List index out of bounds (-1)"},
        {"Done.", "Done."},
        {"Wow!", "Wow!"},
        {"Why?", "Why?."},
        {"Code:", "Code:."},
        {"Digit 5", "Digit 5."},
        {"dash-", "dash-"},
        {"space ", "space "},
        {"", ""},
        {"\xE4", "\xE4."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::Application::errorBoxText(c.message), c.shown) << c.message;
}

using PlatformTest = FormTest;

TEST_F(PlatformTest, AFailingHandlerIsShownAndTheLoopGoesOn) {
    TForm1& f = form();
    f.BitBtn6->OnClick = [](plat::Object*) {
        throw plat::Exception(plat::format("Cannot open file %s", "/x/y.txt"));
    };
    BoxSeen seen = closeModalBox([&] { QTest::mouseClick(qtWidget(f.BitBtn6), Qt::LeftButton); });
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, "Velmo2");
    EXPECT_EQ(seen.text, "Cannot open file /x/y.txt.");
    // Typed keys need the form to be the active window again after the box has closed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(qtWindow(f)));
    f.Edit1->SetFocus();
    typeKeys("ab cd");
    EXPECT_EQ(f.Edit2->Caption(), "CD AB");
}

TEST_F(PlatformTest, WritesOfUnchangedValuesDoNothing) {
    TForm1& f = form();
    int changes = 0;
    f.Edit1->OnChange = [&](plat::Object*) { ++changes; };
    f.Edit1->SetText("");
    EXPECT_EQ(changes, 0);
    f.Edit2->SetCaption("A&&B &C");
    qtWidget(f.Edit2)->repaint();
    EXPECT_EQ(qtWidget(f.Edit2)->property("text").toString(), "A&B C"); // read without the prefixes
    int clicks = 0;
    f.ListBox1->OnClick = [&](plat::Object*) { ++clicks; };
    std::vector<std::string> rows = {"AA", "BB", "CC"};
    f.ListBox1->Items.Assign({rows.begin(), rows.end()});
    f.ListBox1->SetItemIndex(1);
    f.ListBox1->SetItemIndex(1);
    // Not even the first call, which did move the selection, counts as a click.
    EXPECT_EQ(clicks, 0);
    // The user's keys do fire it, once per move.
    qtWidget(f.ListBox1)->setFocus();
    // Down moves from row 1 to row 2 and Home from there to row 0, so each key changes the
    // selection.
    QTest::keyClick(qtWidget(f.ListBox1), Qt::Key_Down);
    QTest::keyClick(qtWidget(f.ListBox1), Qt::Key_Home);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(f.ListBox1->ItemIndex(), 0);
}

TEST_F(PlatformTest, ListIndexOutOfBounds) {
    TForm1& f = form();
    try {
        (void)f.ListBox1->Items[-1];
        // Reached only if the access did not throw.
        FAIL();
    } catch (const plat::Exception& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
    }
}

TEST_F(PlatformTest, MissingPictureResource) {
    try {
        form().Image1->loadBitmapResource("puuttuu");
        FAIL();
    } catch (const plat::Exception& e) {
        EXPECT_STREQ(e.what(), "Resource puuttuu not found");
    }
}

TEST_F(PlatformTest, ShutdownEmptiesTheClipboard) {
    QGuiApplication::clipboard()->setText("someone else's");
    form().FormDestroy(&form());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

TEST_F(PlatformTest, UnavailableClipboardAtShutdown) {
    plat::Clipboard::setBackend(std::make_unique<UnavailableClipboard>());
    // The handler is called directly here, so dispatch stands in for the event loop's handling and
    // turns the exception into a box.
    BoxSeen seen = closeModalBox([&] { plat::dispatch([&] { form().FormDestroy(&form()); }); });
    // The backend is static state, so the failing one is taken out before the check and does not
    // reach later tests.
    plat::Clipboard::setBackend(nullptr);
    EXPECT_EQ(seen.text, "Cannot open clipboard.");
}
