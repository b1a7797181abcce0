/*
 * Checks how texts with "&" prefixes are parsed, wrapped and drawn, how the message dialog looks
 * and answers, and what the program's fixed messages say. Drawing is judged by rendering into
 * images and comparing pixels, in part against Qt's own drawText. MessageDlg blocks until its
 * dialog closes, so runDialog queues a callback beforehand; it runs inside the dialog's event
 * loop, acts on the real window and has to see it closed. The test of prepared answers shows the
 * other path, where MessageDlg returns without opening a window.
 */
#include "platform/AccelText.h"
#include "platform/MessageDialog.h"
#include "platform/text/Win1252.h"
#include "support/Text.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using plat::AccelText;
using plat::MsgButtons;
using plat::MsgKind;
using plat::MsgResult;
using testing_support::cp;

namespace plat {
// GoogleTest finds PrintTo by the namespace of its argument, so these overloads have to stand in
// plat to be used in failure messages.
void PrintTo(const AccelText& t, std::ostream* os) {
    *os << '"' << t.shown.toStdString() << "\" underlined " << t.underlined;
    for (int i : t.alsoUnderlined)
        *os << ", " << i;
}
void PrintTo(MsgResult r, std::ostream* os) {
    // Indexed by the enum's value, so the names must keep the order of MsgResult, and a new result
    // needs its name here.
    static const char* names[] = {"Ok", "Yes", "No", "Cancel"};
    *os << names[static_cast<int>(r)];
}
} // namespace plat

namespace {

QDialog* openDialog() {
    // Null when no modal widget is up, or when the one that is up is not a QDialog.
    return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

// Shows a real dialog and, once it is up, hands it to act, which has to close it. A dialog
// still open after a few seconds fails the test instead of hanging it.
MsgResult runDialog(const std::string& text, MsgKind kind, MsgButtons buttons,
                    const std::function<void(QDialog*)>& act) {
    bool reached = false;
    // Queued before MessageDlg is called, as that call does not return while the dialog is open;
    // the dialog's own event loop then runs the callback.
    QTimer::singleShot(0, [&] {
        QDialog* dlg = openDialog();
        // In a lambda a failed ASSERT leaves only the lambda. reached then stays false and the
        // check after MessageDlg fails as well.
        ASSERT_NE(dlg, nullptr);
        reached = true;
        // Key presses go to the focused widget, which is settled only once the window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        act(dlg);
    });
    QTimer failSafe;
    failSafe.setSingleShot(true);
    QObject::connect(&failSafe, &QTimer::timeout, [] {
        ADD_FAILURE() << "dialog left open";
        if (QDialog* dlg = openDialog())
            dlg->reject();
    });
    // Started before the blocking call, so that it can fire inside it. The timer is a local object
    // and stops when runDialog returns, so it never reaches a later dialog.
    failSafe.start(5000);
    const MsgResult result = plat::MessageDlg(text, kind, buttons);
    EXPECT_TRUE(reached);
    return result;
}

void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The focused widget is looked up anew for each key, so a Tab changes where the next key goes.
    // With no focus the key goes to the dialog itself.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeModalWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, k, mods);
}

std::vector<QPushButton*> buttonsLeftToRight(QDialog* dlg) {
    auto buttons = dlg->findChildren<QPushButton*>();
    std::vector<QPushButton*> out(buttons.begin(), buttons.end());
    // findChildren gives no promise about places on screen, so the buttons are put in order by
    // their x.
    std::sort(out.begin(), out.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    return out;
}

QString utf8(const char* s) {
    return QString::fromUtf8(s);
}
// Keeps empty lines, so a text with n line feeds gives n + 1 lines: "a\n" gives "a" and "", and an
// empty text gives one empty line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// --- the "&" prefix ------------------------------------------------------------------------

TEST(AccelText, ParsesPrefixes) {
    struct Case {
        const char* in;
        const char* shown;
        int underlined;
        std::vector<int> alsoUnderlined = {};
    };
    // The numbers are positions in the shown text, after the prefixes are gone; -1 means no
    // underline. In "&a&&b&c&d" the first prefix marks a at 0, "&&" leaves one "&" at 1, b stands
    // at 2, and c and d are marked at 3 and 4. A single "&" at the end is dropped, and one before
    // a space marks the space, as in "a & b" with 2.
    const std::vector<Case> cases = {
        {"&Vie", "Vie", 0},     {"Vie &listaan", "Vie listaan", 4},
        {"a&&b", "a&b", -1},    {"&&&x", "&x", 1},
        {"x&", "x", -1},        {"&", "", -1},
        {"", "", -1},           {"&a&b", "ab", 0, {1}},
        {"a & b", "a  b", 2},   {"&&", "&", -1},
        {"plain", "plain", -1}, {"&a&&b&c&d", "a&bcd", 0, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(plat::parseAccel(utf8(c.in)), (AccelText{utf8(c.shown), c.underlined, c.alsoUnderlined}));
        EXPECT_EQ(plat::accelPlainText(utf8(c.in)), utf8(c.shown));
    }
}

// Draws with drawAccelText, or with qtFlags the shown text as it stands with Qt's own drawText.
QImage render(const AccelText& text, std::optional<int> qtFlags = {}) {
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    const QRect rect(10, 5, 180, 30);
    // Tests whether flags were given, not their value: 0 is a valid choice and has Qt draw each
    // "&" as it stands. On this path the underline positions in text are not used.
    if (qtFlags)
        p.drawText(rect, Qt::AlignLeft | Qt::AlignTop | *qtFlags, text.shown);
    else
        plat::drawAccelText(p, rect, Qt::AlignLeft | Qt::AlignTop, text);
    return image;
}

TEST(AccelText, UnderlinesOnlyTheMarkedCharacter) {
    const QImage plain = render({"mwm", -1});
    const QImage marked = render({"mwm", 1});
    // Without a difference the loop below would find no pixel to check and pass for nothing.
    ASSERT_NE(plain, marked);
    const QFontMetrics fm{QFont()};
    // The text starts at x = 10, the left of render's rectangle. If m is 11 pixels wide and w 9,
    // the underline of w must stay within 21 to 30, give or take one pixel.
    const int left = 10 + fm.horizontalAdvance(QStringLiteral("m"));
    const int right = 10 + fm.horizontalAdvance(QStringLiteral("mw"));
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y)) {
                EXPECT_GE(x, left - 1);
                EXPECT_LE(x, right + 1);
                // The baseline lies at 5 + ascent. A difference higher up would mean that the
                // letters themselves had moved or changed.
                EXPECT_GE(y, 5 + fm.ascent() - 1);
            }
}

TEST(AccelText, UnderlinesAfterEveryPrefix) {
    // Each "&" underlines the character after it, as Qt's own mnemonic drawing does.
    const AccelText two = plat::parseAccel("&m&w");
    EXPECT_EQ(render(two), render({"&m&w", -1}, Qt::TextShowMnemonic));
    // Shows that the second underline is really painted, as the comparison above could not tell if
    // both sides had left it out.
    EXPECT_NE(render(two), render({"mw", 0}));
    // In a wrapped text the underlines go with their characters.
    const QFontMetrics fm{QFont()};
    // The shown text is "aa bb" with marks at 0 and 4. The width takes "aa b" but not "aa bb", so
    // the second line starts at position 3 and its mark becomes 4 - 3 = 1. It stays in the
    // additional list, and the line's first mark is -1.
    const auto lines = plat::wrapAccelLines(plat::parseAccel("&aa b&b"), fm, fm.horizontalAdvance("aa b"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (AccelText{"aa", 0}));
    EXPECT_EQ(lines[1], (AccelText{"bb", -1, {1}}));
}

TEST(AccelText, DrawsAmpersandsOfShownText) {
    // A "&" left in the shown text is a character, not a prefix.
    EXPECT_EQ(render({"a&b", -1}), render({"a&b", -1}, 0));
    // Qt needs the doubled "&&" to draw one "&", and then a single "&" to underline the b, which
    // is position 2 in the shown text.
    EXPECT_EQ(render({"a&b", 2}), render({"a&&&b", -1}, Qt::TextShowMnemonic));
    EXPECT_EQ(render({"&", 0}), render({"&&&", -1}, Qt::TextShowMnemonic));
}

TEST(AccelText, WrapsAtLineFeedsAndWordBoundaries) {
    const QFontMetrics fm{QFont()};
    // Wide enough that no text here reaches it, so only line feeds break these lines.
    const int wide = 10000;
    struct Case {
        const char* name;
        AccelText in;
        int maxWidth;
        std::vector<AccelText> out;
    };
    // Positions are counted again from the start of each line: in "aaaa bbbb" the second line
    // starts at 5, so the mark at 6 becomes 1. Spaces where a line is wrapped disappear, but a
    // line between line feeds stays even when it is empty or a single space. A carriage return
    // before the line feed goes with it. A word wider than the limit is kept whole and runs over
    // it.
    const std::vector<Case> cases = {
        {"one line", {"abc def", 4}, wide, {{"abc def", 4}}},
        {"line feeds", {"ab\ncd", 3}, wide, {{"ab", -1}, {"cd", 0}}},
        {"space line stays", {"a\n \nb", -1}, wide, {{"a", -1}, {" ", -1}, {"b", -1}}},
        {"empty line stays", {"a\n\nb", -1}, wide, {{"a", -1}, {"", -1}, {"b", -1}}},
        {"trailing space line", {"a\n ", -1}, wide, {{"a", -1}, {" ", -1}}},
        {"crlf", {"a\r\nb", -1}, wide, {{"a", -1}, {"b", -1}}},
        {"long word unbroken",
         {"aaaaaaaaaa bb", -1},
         fm.horizontalAdvance("aaaa"),
         {{"aaaaaaaaaa", -1}, {"bb", -1}}},
        {"underline after break",
         {"aaaa bbbb", 6},
         fm.horizontalAdvance("aaaa b"),
         {{"aaaa", -1}, {"bbbb", 1}}},
        {"spaces at break dropped",
         {"aaaa   bbbb", -1},
         fm.horizontalAdvance("aaaa b"),
         {{"aaaa", -1}, {"bbbb", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::wrapAccelLines(c.in, fm, c.maxWidth), c.out);
    }
}

TEST(AccelText, WrappedLinesFitAndKeepEveryWord) {
    const QFontMetrics fm{QFont()};
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("sana%1 ").arg(i);
    // Takes off the space after the last word, which the joined lines could not give back.
    text.chop(1);
    // With a fifth of the full width, four lines and the three spaces lost between them cannot
    // hold the text, so at least five lines must come out.
    const int maxWidth = fm.horizontalAdvance(text) / 5;
    const auto lines = plat::wrapAccelLines({text, -1}, fm, maxWidth);
    ASSERT_GE(lines.size(), 5u);
    QStringList joined;
    for (const AccelText& line : lines) {
        EXPECT_LE(plat::accelTextSize(fm, line).width(), maxWidth) << line.shown.toStdString();
        joined << line.shown;
    }
    // Joining with one space gives the text back only if no word was lost, cut or moved and each
    // break took exactly one space.
    EXPECT_EQ(joined.join(u' '), text);
    // Greedy: each line could not have taken the next word too.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // The first word of the next line is put back behind this one; the result must be too
        // wide, or the break came too early.
        const QString longer = lines[i].shown + u' ' + lines[i + 1].shown.section(u' ', 0, 0);
        EXPECT_GT(fm.horizontalAdvance(longer), maxWidth);
    }
}

TEST(AccelText, ExpandsTabs) {
    const QFontMetrics fm{QFont()};
    // A tab drawn as a single space would give about the width of "a b"; twice that needs a real
    // tab stop.
    EXPECT_GT(plat::accelTextSize(fm, {"a\tb", -1}).width(), fm.horizontalAdvance("a b") * 2);
}

// --- the dialog ----------------------------------------------------------------------------

using Step = std::function<void(QDialog*)>;
// Captures by value, because the step is kept in a table and runs long after the arguments are
// gone.
Step press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return [=](QDialog*) { key(k, mods); };
}
const Step closeBox = [](QDialog* dlg) { dlg->close(); };
const Step rejectCall = [](QDialog* dlg) { dlg->reject(); };

TEST(MessageDialog, KeyboardAnswers) {
    struct Case {
        const char* name;
        MsgButtons buttons;
        std::vector<Step> steps; // all but the last must leave the dialog open
        MsgResult expected;
    };
    // Escape gives an answer of its own, Ok with one button and No with two, while closing the
    // window or calling reject() gives Cancel. Tab moves from Yes to No and a second Tab comes
    // back to Yes, so Enter follows the focus. Y and N work with or without Alt, but only where
    // those buttons exist; the steps after them in the Ok cases show that the dialog was still
    // open.
    const std::vector<Case> cases = {
        {"ok enter", MsgButtons::Ok, {press(Qt::Key_Enter)}, MsgResult::Ok},
        {"ok return", MsgButtons::Ok, {press(Qt::Key_Return)}, MsgResult::Ok},
        {"ok space", MsgButtons::Ok, {press(Qt::Key_Space)}, MsgResult::Ok},
        {"ok escape", MsgButtons::Ok, {press(Qt::Key_Escape)}, MsgResult::Ok},
        {"ok y ignored", MsgButtons::Ok, {press(Qt::Key_Y), press(Qt::Key_Return)}, MsgResult::Ok},
        {"ok n ignored", MsgButtons::Ok, {press(Qt::Key_N), press(Qt::Key_Return)}, MsgResult::Ok},
        {"ok alt+y ignored",
         MsgButtons::Ok,
         {press(Qt::Key_Y, Qt::AltModifier), press(Qt::Key_Space)},
         MsgResult::Ok},
        {"ok alt+n ignored",
         MsgButtons::Ok,
         {press(Qt::Key_N, Qt::AltModifier), press(Qt::Key_Space)},
         MsgResult::Ok},
        {"ok tab enter", MsgButtons::Ok, {press(Qt::Key_Tab), press(Qt::Key_Enter)}, MsgResult::Ok},
        {"ok close box", MsgButtons::Ok, {closeBox}, MsgResult::Cancel},
        {"ok reject", MsgButtons::Ok, {rejectCall}, MsgResult::Cancel},
        {"yesno enter", MsgButtons::YesNo, {press(Qt::Key_Enter)}, MsgResult::Yes},
        {"yesno return", MsgButtons::YesNo, {press(Qt::Key_Return)}, MsgResult::Yes},
        {"yesno space", MsgButtons::YesNo, {press(Qt::Key_Space)}, MsgResult::Yes},
        {"yesno escape", MsgButtons::YesNo, {press(Qt::Key_Escape)}, MsgResult::No},
        {"yesno y", MsgButtons::YesNo, {press(Qt::Key_Y)}, MsgResult::Yes},
        {"yesno n", MsgButtons::YesNo, {press(Qt::Key_N)}, MsgResult::No},
        {"yesno alt+y", MsgButtons::YesNo, {press(Qt::Key_Y, Qt::AltModifier)}, MsgResult::Yes},
        {"yesno alt+n", MsgButtons::YesNo, {press(Qt::Key_N, Qt::AltModifier)}, MsgResult::No},
        {"yesno tab enter", MsgButtons::YesNo, {press(Qt::Key_Tab), press(Qt::Key_Enter)}, MsgResult::No},
        {"yesno tab space", MsgButtons::YesNo, {press(Qt::Key_Tab), press(Qt::Key_Space)}, MsgResult::No},
        {"yesno tab tab enter",
         MsgButtons::YesNo,
         {press(Qt::Key_Tab), press(Qt::Key_Tab), press(Qt::Key_Enter)},
         MsgResult::Yes},
        {"yesno tab escape", MsgButtons::YesNo, {press(Qt::Key_Tab), press(Qt::Key_Escape)}, MsgResult::No},
        {"yesno close box", MsgButtons::YesNo, {closeBox}, MsgResult::Cancel},
        {"yesno reject", MsgButtons::YesNo, {rejectCall}, MsgResult::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MsgResult result = runDialog("Kysymys", MsgKind::Confirmation, c.buttons, [&](QDialog* dlg) {
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                c.steps[i](dlg);
                // The last step closes the dialog, so only earlier ones are followed by a look at
                // it. Pending events run first, so that a close still under way is seen.
                if (i + 1 < c.steps.size()) {
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(dlg->isVisible()) << "closed by step " << i;
                }
            }
        });
        EXPECT_EQ(result, c.expected);
    }
}

TEST(MessageDialog, CaptionAndIconByKind) {
    struct Case {
        MsgKind kind;
        const char* caption;
    };
    const std::vector<Case> cases = {
        {MsgKind::Warning, "Warning"},
        {MsgKind::Information, "Information"},
        {MsgKind::Confirmation, "Confirm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // \xF6 is ö in the Windows code page, and h is no hex digit, so the escape ends there. The
        // "&" before Vie is a prefix and "&&" stands for one "&".
        runDialog("H\xF6h &Vie && co", c.kind, MsgButtons::Ok, [&](QDialog* dlg) {
            EXPECT_EQ(dlg->windowTitle(), utf8(c.caption));
            EXPECT_FALSE(dlg->windowFlags() & Qt::WindowContextHelpButtonHint);
            auto* icon = dlg->findChild<QLabel*>("messageIcon");
            auto* text = dlg->findChild<QLabel*>("messageText");
            // On failure this leaves the lambda before reject(), and the timer in runDialog closes
            // the dialog.
            ASSERT_TRUE(icon && text);
            EXPECT_FALSE(icon->pixmap().isNull());
            EXPECT_EQ(icon->size(), QSize(32, 32));
            EXPECT_LT(icon->geometry().right(), text->x());
            EXPECT_EQ(icon->y(), text->y());
            // Screen readers get the message in Unicode, without the prefixes.
            EXPECT_EQ(text->text(), utf8("Höh Vie & co"));
            dlg->reject();
        });
    }
}

TEST(MessageDialog, ButtonsInOrderOfEqualWidthCentred) {
    struct Case {
        MsgButtons buttons;
        std::vector<const char*> captions;
    };
    const std::vector<Case> cases = {
        {MsgButtons::Ok, {"OK"}},
        {MsgButtons::YesNo, {"&Yes", "&No"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captions.front());
        runDialog("Rivi", MsgKind::Information, c.buttons, [&](QDialog* dlg) {
            const auto buttons = buttonsLeftToRight(dlg);
            // The loop indexes both lists by the same number, so their sizes must agree first.
            ASSERT_EQ(buttons.size(), c.captions.size());
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_EQ(buttons[i]->text(), utf8(c.captions[i]));
                // Equal widths that are each at least the button's own size hint: the button with
                // the longest caption sets the width for both.
                EXPECT_EQ(buttons[i]->width(), buttons[0]->width());
                EXPECT_GE(buttons[i]->width(), buttons[i]->sizeHint().width());
                EXPECT_GT(buttons[i]->y(), dlg->findChild<QLabel*>("messageText")->geometry().bottom());
            }
            EXPECT_EQ(QApplication::focusWidget(), buttons.front());
            EXPECT_TRUE(buttons.front()->isDefault());
            // Measures the row of buttons as a whole. Two buttons 80 wide at x = 20 and 110 end at
            // 189, so the middle is (20 + 189) / 2 = 104, against 105 for a dialog 210 wide; the
            // tolerance takes up such rounding.
            const int middle = (buttons.front()->geometry().left() + buttons.back()->geometry().right()) / 2;
            EXPECT_NEAR(middle, dlg->width() / 2, 2);
            dlg->reject();
        });
    }
}

TEST(MessageDialog, CentredOnTheScreen) {
    QWidget other;
    // The active window stands in the top left corner, so a dialog centred on that window instead
    // of the screen would be far off.
    other.setGeometry(0, 0, 120, 80);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    runDialog("Keskell\xE4", MsgKind::Information, MsgButtons::Ok, [](QDialog* dlg) {
        const QPoint screenCentre = dlg->screen()->geometry().center();
        const QPoint off = dlg->frameGeometry().center() - screenCentre;
        EXPECT_LE(std::abs(off.x()), 1);
        EXPECT_LE(std::abs(off.y()), 1);
        dlg->reject();
    });
}

TEST(MessageDialog, OtherWindowsTakeNoInput) {
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    runDialog("Odota", MsgKind::Information, MsgButtons::Ok, [&](QDialog* dlg) {
        EXPECT_TRUE(dlg->isModal());
        // Application modality is what makes Qt hold back input from the other windows while the
        // dialog is open.
        EXPECT_EQ(dlg->windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(QApplication::activeModalWidget() == dlg);
        dlg->reject();
    });
}

int lineHeight() {
    // The expected heights are computed from this font, so it has to be the one the dialog uses
    // for its message.
    return QFontMetrics(QApplication::font("QMessageBoxLabel")).lineSpacing();
}

TEST(MessageDialog, EveryLineTakesItsHeight) {
    struct Case {
        const char* text;
        int lines;
    };
    const std::vector<Case> cases = {
        {"a", 1}, {"a\nb", 2}, {"a\n \nb", 3}, {"a\n ", 2}, {" \n \n ", 3}, {"a\n\nb", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        runDialog(c.text, MsgKind::Information, MsgButtons::Ok, [&](QDialog* dlg) {
            // An exact match: the label may have no extra margin, and lines that are empty or hold
            // one space count in full.
            EXPECT_EQ(dlg->findChild<QLabel*>("messageText")->height(), c.lines * lineHeight());
            dlg->reject();
        });
    }
}

TEST(MessageDialog, LongLinesWrapAtHalfTheScreen) {
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += "sananmuunnos ";
    runDialog(text + "\nloppu", MsgKind::Information, MsgButtons::Ok, [](QDialog* dlg) {
        auto* label = dlg->findChild<QLabel*>("messageText");
        EXPECT_LE(label->width(), dlg->screen()->geometry().width() / 2);
        // The lower bound keeps the text from wrapping much too early: the lines have to use most
        // of the half screen they are allowed.
        EXPECT_GT(label->width(), dlg->screen()->geometry().width() / 3);
        EXPECT_GE(label->height(), 4 * lineHeight());
        dlg->reject();
    });
}

TEST(MessageDialog, EventLoopRunsWhileOpen) {
    QTimer ticker;
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Equal and not at least, so the dialog is rejected just once. The step given to runDialog
        // does nothing, so it is this timer that ends the dialog.
        if (++ticks == 5)
            if (QDialog* dlg = openDialog())
                dlg->reject();
    });
    ticker.start(20);
    EXPECT_EQ(runDialog("Tik", MsgKind::Information, MsgButtons::Ok, [](QDialog*) {}), MsgResult::Cancel);
    EXPECT_EQ(ticks, 5);
}

TEST(MessageDialog, NextAnswerIsUsedOnce) {
    bool shown = false;
    // Would run inside the event loop of a dialog if one opened, note it and close it so that the
    // test does not hang.
    QTimer::singleShot(0, [&] {
        if (QDialog* dlg = openDialog()) {
            shown = true;
            dlg->reject();
        }
    });
    plat::MessageDialog::setNextAnswer(MsgResult::No);
    EXPECT_EQ(
        plat::MessageDlg(velmo::RemoveQuestion("kissa koira"), MsgKind::Confirmation, MsgButtons::YesNo),
        MsgResult::No);
    // Runs the queued callback now, with no dialog up. Left in the queue, it would reject the real
    // dialog opened further down.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    // The call is recorded even though no dialog was shown, so tests can check what would have
    // been asked.
    auto record = plat::MessageDialog::last();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->text, "Poistetaanko kissa koira rivi ??");
    EXPECT_EQ(record->kind, MsgKind::Confirmation);
    EXPECT_EQ(record->buttons, MsgButtons::YesNo);

    // The prepared No is used up, so this call opens a real dialog and Enter answers it with Ok.
    EXPECT_EQ(
        runDialog(velmo::AboutText, MsgKind::Warning, MsgButtons::Ok, [](QDialog*) { key(Qt::Key_Enter); }),
        MsgResult::Ok);
    record = plat::MessageDialog::last();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->text, velmo::AboutText);
    EXPECT_EQ(record->kind, MsgKind::Warning);
    EXPECT_EQ(record->buttons, MsgButtons::Ok);
}

// --- the texts -----------------------------------------------------------------------------

TEST(Messages, AboutText) {
    const std::string& t = velmo::AboutText;
    // The total length guards the lines that are not compared one by one below.
    EXPECT_EQ(t.size(), 281u);
    const auto lines = splitLines(t);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], cp("HUOM! Ohjelman tekijä ei ole vastuussa mihinkään menetykseen,"));
    EXPECT_EQ(lines[2], cp("tai seurausta ohjelman rakenteesta, oikein tai väärinkäytöstä johtuvaa."));
    EXPECT_EQ(lines[3], " ");
    EXPECT_EQ(lines[5], cp("paina sitä."));
}

TEST(Messages, HelpText) {
    const std::string& t = velmo::HelpText;
    EXPECT_EQ(t.size(), 903u);
    const auto lines = splitLines(t);
    ASSERT_EQ(lines.size(), 25u);
    // These separators hold one space each and are not empty. The indexes count from 0, while the
    // failure message counts from 1.
    for (int i : {3, 7, 11, 14, 17, 19})
        EXPECT_EQ(lines[i], " ") << "line " << i + 1;
    EXPECT_EQ(lines[0], cp("Kirjoita kaksi sanaa ylempään kenttään. "));
    EXPECT_EQ(lines[1], cp("Jätä sanojen väliin yksi välilyönti. "));
    EXPECT_EQ(lines[12], cp("Numeronäppimen 8 ja 2 vaihtaa ylä- ja  alakentät keskenään."));
    EXPECT_EQ(lines[16], cp("Kerran klikkaamalla näet tilariviltä sen sananmuunnoksena."));
    EXPECT_EQ(lines[20], "Ohjelma muuntaa ns. absoluuttiset \"samut\" oikein,");
    EXPECT_EQ(lines[24], cp("Kyllä suomenkieli on rikasta!"));
    EXPECT_EQ(std::count(t.begin(), t.end(), '"'), 2);
}

TEST(Messages, ProgramMessages) {
    EXPECT_EQ(velmo::MsgRepeatedRow,
              cp("Hetkinen... Listassa on jo täysin sama rivi ?? Ei viedä listaan...eihän?!!! "));
    EXPECT_EQ(velmo::MsgEmptyEntry, cp("Höh?... ei voi viedä listaan, kenttä on tyhjä ?!!"));
    EXPECT_EQ(velmo::MsgNoSelection, cp("Et valinnut poistettavaa riviä!?"));
    EXPECT_EQ(velmo::MsgEmptyPrintList,
              cp("Kröhöm!...Listassa ei ole riviäkään...\nmitä pitäisi tulostaa????"));
    // The row's text goes into the question unchanged, letters outside ASCII included.
    EXPECT_EQ(velmo::RemoveQuestion(cp("äiti isä")), cp("Poistetaanko äiti isä rivi ??"));
}

} // namespace
