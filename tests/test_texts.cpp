// Texts shown as they are: the error box, static texts and the caption take no markup, and the
// menu bar and its menus share one font.

#include "support/FormFixture.h"

#include "platform/BitBtn.h"
#include "platform/FileDialog.h"
#include "platform/Menu.h"
#include "platform/StaticText.h"
#include "platform/text/Win1252.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWindow>

using namespace testing_support;

using TextsTest = FormTest;

TEST_F(TextsTest, TheErrorBoxShowsAFileNameWithTagsAsItIs) {
    QTemporaryDir dir;
    // The slash in the closing tag splits the name: it points into a folder that the new temporary
    // directory does not have, so opening it must fail.
    const QString path = dir.filePath("<b>x</b>.txt"); // there is no such file
    // Stays empty until a message box has been seen, which tells a missing box from one with the
    // wrong format.
    std::optional<Qt::TextFormat> format;
    QString text;
    // The answer has to be in place before the button is pressed, since the press is what asks for
    // a file.
    plat::FileDialog::setNextAnswer(plat::win1252::fromQt(path));
    answerModalBoxes([&] { press(form().BitBtn6); },
                     [&](QDialog* dialog) {
                         auto* box = qobject_cast<QMessageBox*>(dialog);
                         if (!box)
                             return;
                         format = box->textFormat();
                         text = box->text();
                         // The box is modal, so it must be dismissed here for the press to return.
                         box->button(QMessageBox::Ok)->click();
                     });
    ASSERT_TRUE(format.has_value()) << "no error box";
    EXPECT_EQ(*format, Qt::PlainText);
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
}

TEST_F(TextsTest, StaticTextsReadAsTheyAre) {
    const std::string tagged = "<b>KALA</b> PUTKI";
    form().Edit2->SetCaption(tagged);
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(qtWidget(form().Edit2));
    ASSERT_NE(display, nullptr);
    // The tags must come through as characters in the value that assistive technology reads.
    EXPECT_EQ(display->text(QAccessible::Value), QString::fromStdString(tagged));
}

TEST_F(TextsTest, TheCaptionShowsAPathWithTheTitlePlaceholderAsItIs) {
    QTemporaryDir dir;
    // Qt takes [*] in a window title as the place of its modified mark, and a doubled one as a
    // literal [*]. The second name therefore catches a title passed on without escaping.
    for (const char* name : {"a[*]b.txt", "[*][*].txt"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("KALA PUTKI\r\n");
        // Closed before the form opens it, so the text is on disk by then.
        file.close();
        plat::FileDialog::setNextAnswer(plat::win1252::fromQt(path));
        ASSERT_TRUE(press(form().BitBtn6));
        EXPECT_EQ(form().Caption(), plat::win1252::fromQt(path));
        // Asks the native window, whose title is what remains after Qt has dealt with the
        // placeholder.
        EXPECT_EQ(qtWindow(form())->windowHandle()->title(), path);
    }
}

TEST_F(TextsTest, TheMenuBarAndItsMenusShareOneFont) {
    QMenuBar* bar = qtWindow(form())->menuBar();
    // QFontInfo tells which font is really used, not which was requested, so two different
    // requests that end in the same font count as equal.
    const QFontInfo barFont(bar->font());
    for (plat::MenuItem* m : {form().Tiedosto1, form().Muokkaa1, form().Tietoja1}) {
        SCOPED_TRACE(m->Name);
        const QFontInfo menuFont(qtMenu(m)->font());
        EXPECT_EQ(menuFont.family(), barFont.family());
        EXPECT_EQ(menuFont.pixelSize(), barFont.pixelSize());
        EXPECT_EQ(menuFont.weight(), barFont.weight());
    }
}
