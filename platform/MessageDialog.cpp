/*
 * Asks the user a question or shows a message in a modal window and returns the answer. MessageDlg
 * first records the call in the shared seam and, if an answer is waiting there, returns it without
 * opening a window. Otherwise it runs a MessageBox, where buttons, keys and the close box all end
 * in done() with a shifted code, which resultFromCode turns back into a result. MessageText wraps
 * and measures its text once, when built, and the box takes its fixed size from that.
 */
#include "platform/MessageDialog.h"

#include "platform/AccelText.h"
#include "platform/Centring.h"
#include "platform/base/TestSeam.h"
#include "platform/text/Win1252.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace plat {
namespace {

TestSeam<MsgResult, MessageRecord> seam;

// exec() gives 0 when the dialog goes away by other means, so results are kept off 0.
int resultCode(MsgResult r) {
    return static_cast<int>(r) + 1;
}

// The range test relies on Ok being the lowest and Cancel the highest value of MsgResult; a value
// added outside them would come back as Cancel. The 0 of a dialog that went away without an answer
// becomes Cancel too.
MsgResult resultFromCode(int code) {
    if (code < resultCode(MsgResult::Ok) || code > resultCode(MsgResult::Cancel))
        return MsgResult::Cancel;
    return static_cast<MsgResult>(code - 1);
}

// The message lines, painted one by one. It stays a QLabel holding the plain text so that
// screen readers read the message.
class MessageText : public QLabel {
public:
    // The font is set before its metrics are read, since wrapping, line height and size all rest
    // on them. The label holds the shown text, while painting uses the wrapped lines.
    MessageText(const QString& text, int maxWidth, QWidget* parent) : QLabel(parent) {
        setObjectName(QStringLiteral("messageText"));
        setTextFormat(Qt::PlainText);
        setFont(QApplication::font("QMessageBoxLabel"));
        const AccelText all = parseAccel(text);
        setText(all.shown);
        const QFontMetrics metrics = fontMetrics();
        lines_ = wrapAccelLines(all, metrics, maxWidth);
        // Every line takes its height, also one that holds only a space or nothing.
        lineHeight_ = metrics.lineSpacing();
        int width = 0;
        for (const AccelText& line : lines_)
            width = std::max(width, accelTextSize(metrics, line).width());
        // As wide as the widest line and as high as all of them: 3 lines at a spacing of 15 make
        // 45.
        size_ = QSize(width, lineHeight_ * static_cast<int>(lines_.size()));
    }

    // Both hints give the measured size, so the layout cannot squeeze the text, and QLabel's own
    // measure, which knows nothing of lines_, stays out of it.
    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }

protected:
    // QLabel's own painting is not called, or the text would be drawn twice.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        int y = 0;
        for (const AccelText& line : lines_) {
            drawAccelText(painter, QRect(0, y, width(), lineHeight_), Qt::AlignLeft | Qt::AlignTop, line);
            y += lineHeight_;
        }
    }

private:
    std::vector<AccelText> lines_;
    int lineHeight_ = 0;
    QSize size_;
};

class MessageBox : public QDialog {
public:
    MessageBox(const QString& text, MsgKind kind, MsgButtons buttons, QWidget* parent) : QDialog(parent) {
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        // Blocks the program's other windows until the message is answered, also when it has no
        // parent.
        setWindowModality(Qt::ApplicationModal);

        QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
        switch (kind) {
        case MsgKind::Warning:
            setWindowTitle(QStringLiteral("Warning"));
            icon = QStyle::SP_MessageBoxWarning;
            break;
        case MsgKind::Information:
            setWindowTitle(QStringLiteral("Information"));
            icon = QStyle::SP_MessageBoxInformation;
            break;
        case MsgKind::Confirmation:
            setWindowTitle(QStringLiteral("Confirm"));
            icon = QStyle::SP_MessageBoxQuestion;
            break;
        }

        // The screen the user works on: the program's active window's, else the primary one.
        QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 800, 600);

        auto* iconLabel = new QLabel(this);
        iconLabel->setObjectName(QStringLiteral("messageIcon"));
        iconLabel->setFixedSize(32, 32);
        // Asks for the pixmap at the screen's pixel ratio, so that the icon stays sharp where one
        // unit is several pixels.
        iconLabel->setPixmap(
            style()->standardIcon(icon, nullptr, this).pixmap(QSize(32, 32), devicePixelRatio()));

        // Lines wrap at half the screen: 960 on one 1920 wide.
        auto* message = new MessageText(text, screenRect.width() / 2, this);

        auto* top = new QHBoxLayout;
        top->setSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing) * 2);
        top->addWidget(iconLabel, 0, Qt::AlignTop);
        top->addWidget(message, 1, Qt::AlignTop);

        auto* row = new QHBoxLayout;
        row->addStretch();
        // Makes a button that closes the box with its own result. As an auto default, it is the
        // one Enter presses while it has the focus.
        auto addButton = [&](const QString& caption, MsgResult result) {
            auto* b = new QPushButton(caption, this);
            b->setAutoDefault(true);
            connect(b, &QPushButton::clicked, this, [this, result] { done(resultCode(result)); });
            row->addWidget(b);
            buttons_.push_back(b);
            return b;
        };
        if (buttons == MsgButtons::YesNo) {
            yes_ = addButton(QStringLiteral("&Yes"), MsgResult::Yes);
            no_ = addButton(QStringLiteral("&No"), MsgResult::No);
        } else {
            ok_ = addButton(QStringLiteral("OK"), MsgResult::Ok);
        }
        row->addStretch();

        // All buttons get the width of the widest, so they must all exist by now.
        int buttonWidth = 0;
        for (QPushButton* b : buttons_)
            buttonWidth = std::max(buttonWidth, b->sizeHint().width());
        for (QPushButton* b : buttons_)
            b->setFixedWidth(buttonWidth);

        // Yes or OK, whichever was added first; both branches add at least one, so the list is not
        // empty. Enter picks it until the focus moves.
        QPushButton* first = buttons_.front();
        first->setDefault(true);
        first->setFocus(Qt::OtherFocusReason);

        auto* layout = new QVBoxLayout(this);
        // Holds the window at the size its contents ask for, so the user cannot resize it.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->setSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing) * 2);
        layout->addLayout(top);
        layout->addLayout(row);

        screen_ = screenRect;
        // The size must be settled first, as centring works from it.
        adjustSize();
        centreOn(this, screen_); // also keeps QDialog from centring it on the parent
    }

    // The close box; Escape goes to the cancel button instead.
    void reject() override { done(resultCode(MsgResult::Cancel)); }

protected:
    // Again once the window exists and once it has its frame.
    void showEvent(QShowEvent* e) override {
        centreWithFrame(this, screen_);
        QDialog::showEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        // Handled before QDialog sees it, which would call reject() and give Cancel. So Escape
        // answers No to a question and Ok to a plain message, while the close box gives Cancel.
        if (e->matches(QKeySequence::Cancel)) {
            (no_ ? no_ : ok_)->click();
            return;
        }
        // Y and N answer with or without Alt (with Alt the buttons' mnemonics get there first).
        const auto mods = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        // Shift and the keypad do not matter, but with Ctrl held the key goes on to QDialog.
        if (mods == Qt::NoModifier || mods == Qt::AltModifier) {
            // In a box with just OK, yes_ and no_ are null, so Y and N do nothing special there.
            if (e->key() == Qt::Key_Y && yes_) {
                yes_->click();
                return;
            }
            if (e->key() == Qt::Key_N && no_) {
                no_->click();
                return;
            }
        }
        QDialog::keyPressEvent(e);
    }

private:
    QRect screen_;
    std::vector<QPushButton*> buttons_;
    QPushButton* yes_ = nullptr;
    QPushButton* no_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace

MsgResult MessageDlg(const std::string& text, MsgKind kind, MsgButtons buttons) {
    // Recorded before the answer is taken, so that last() also knows messages that opened no
    // window.
    seam.record(MessageRecord{text, kind, buttons});
    if (const auto answer = seam.take())
        return *answer;
    // On the heap, because the parent may delete its child while the message is open; exec() then
    // gives 0, which becomes Cancel. With WA_DeleteOnClose the box is gone once exec() returns and
    // must not be used after it.
    auto* box = new MessageBox(win1252::toQt(text), kind, buttons, QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    return resultFromCode(box->exec());
}

// Has to come before the MessageDlg call it is meant for, which looks for an answer as it starts.
void MessageDialog::setNextAnswer(MsgResult answer) {
    seam.setNextAnswer(answer);
}

bool MessageDialog::dropNextAnswer() {
    return seam.dropNextAnswer();
}

std::optional<MessageRecord> MessageDialog::last() {
    return seam.last();
}

} // namespace plat
