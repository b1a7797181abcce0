#include "platform/Edit.h"

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/text/Win1252.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

#include <limits>

namespace plat {
namespace {

// What a one-line field takes of a text arriving by any route: the part before the first line
// break or NUL, in the code page ("?" for a character it cannot hold), in capitals when asked.
QString admissible(const QString& text, bool upper) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n' && text[end] != u'\0')
        ++end;
    std::string bytes = win1252::fromQt(text.left(end));
    if (upper)
        bytes = win1252::upper(bytes);
    return win1252::toQt(bytes);
}

// The last guard of the entry's text, for a way in that did not come through EditBox::take.
// A change made here costs the undo history, so the ways in all take their text first.
class CodePageValidator : public QValidator {
public:
    explicit CodePageValidator(QObject* parent) : QValidator(parent) {}
    bool upper = false;

    State validate(QString& input, int& pos) const override {
        QString fixed = admissible(input, upper);
        if (fixed != input) {
            pos = std::min(static_cast<int>(admissible(input.left(pos), upper).size()),
                           static_cast<int>(fixed.size()));
            input = fixed;
        }
        return Acceptable;
    }
};

bool plainText(const QKeyEvent& e) {
    const QString t = e.text();
    return !t.isEmpty() && t.at(0).isPrint() &&
           !(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

class EditBox : public QLineEdit {
public:
    EditBox(Edit* edit, QWidget* parent) : QLineEdit(parent), edit_(edit) {
        validator_ = new CodePageValidator(this);
        setValidator(validator_);
        // The field has no length limit of its own.
        setMaxLength(std::numeric_limits<int>::max());
        connect(this, &QLineEdit::textChanged, this, [this] { edit_->userChanged(); });
    }
    CodePageValidator* validator_;

    // Every text that comes in, typed, pasted, dropped or written, enters here, as one step of
    // the undo history that replaces the selection.
    void take(const QString& text) {
        const QString taken = admissible(text, validator_->upper);
        if (!taken.isEmpty() || hasSelectedText())
            insert(taken);
    }

    // A paste is an undo step of its own, apart from the typing before and after it.
    void pasteFrom(QClipboard::Mode mode) {
        if (isReadOnly())
            return;
        const QString clip = QGuiApplication::clipboard()->text(mode);
        if (clip.isEmpty() && !hasSelectedText())
            return;
        separateUndoSteps();
        take(clip);
        separateUndoSteps();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        bool handled = false;
        dispatch([&] {
            if (std::uint16_t vk = virtualKey(*e); vk && edit_->OnKeyDown)
                edit_->OnKeyDown(edit_, vk, shiftState(*e));
            // Characters typed with Alt are menu and button accelerators, not text.
            const QString t = e->text();
            if (t.isEmpty() || isAcceleratorKey(*e))
                return;
            QString typed = t;
            if (const std::string bytes = win1252::fromQt(t); bytes.size() == 1 && edit_->OnKeyPress) {
                char key = bytes[0];
                edit_->OnKeyPress(edit_, key);
                if (key == 0) {
                    handled = true;
                    return;
                }
                if (key != bytes[0])
                    typed = win1252::toQt(std::string(1, key));
            }
            if (plainText(*e) && !isReadOnly()) {
                take(typed);
                handled = true;
            }
        });
        if (handled) {
            e->accept();
        } else if (isAcceleratorKey(*e)) {
            e->ignore();
        } else if (e->matches(QKeySequence::Paste)) {
            pasteFrom(QClipboard::Clipboard);
            e->accept();
        } else if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
            // In a one-line field Up goes one character back and Down one forward, as Left and
            // Right do; so do the keypad's 8 and 2 with the numeric lock off.
            QKeyEvent moved(e->type(), e->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right, e->modifiers(),
                            e->nativeScanCode(), e->nativeVirtualKey(), e->nativeModifiers(), QString(),
                            e->isAutoRepeat(), static_cast<quint16>(e->count()));
            QLineEdit::keyPressEvent(&moved);
            e->setAccepted(moved.isAccepted());
        } else {
            QLineEdit::keyPressEvent(e);
        }
    }

    void inputMethodEvent(QInputMethodEvent* e) override {
        if (e->commitString().isEmpty()) {
            QLineEdit::inputMethodEvent(e);
            return;
        }
        QInputMethodEvent taken(e->preeditString(), e->attributes());
        taken.setCommitString(admissible(e->commitString(), validator_->upper), e->replacementStart(),
                              e->replacementLength());
        QLineEdit::inputMethodEvent(&taken);
    }

    // The X primary selection, pasted by the middle button.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
            !isReadOnly()) {
            deselect();
            pasteFrom(QClipboard::Selection);
            e->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(e);
    }

    void dropEvent(QDropEvent* e) override {
        if (!e->mimeData()->hasText()) {
            QLineEdit::dropEvent(e);
            return;
        }
        QMimeData data;
        data.setText(admissible(e->mimeData()->text(), validator_->upper));
        QDropEvent taken(e->position(), e->possibleActions(), &data, e->buttons(), e->modifiers(), e->type());
        taken.setDropAction(e->dropAction());
        QLineEdit::dropEvent(&taken);
        e->setDropAction(taken.dropAction());
        e->setAccepted(taken.isAccepted());
    }

    void contextMenuEvent(QContextMenuEvent* e) override {
        QMenu* menu = createStandardContextMenu();
        if (!menu)
            return;
        // The menu's Paste, known by its caption, as Qt names its items in no other way.
        for (QAction* a : menu->actions())
            if (a->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste")) {
                disconnect(a, &QAction::triggered, this, nullptr);
                connect(a, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
            }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
    }

private:
    // Qt's line edit ends an undo step whenever the caret moves; a step there and back keeps
    // the caret and the selection as they were.
    void separateUndoSteps() {
        const bool mark = hasSelectedText();
        if (cursorPosition() > 0) {
            cursorBackward(mark);
            cursorForward(mark);
        } else if (!text().isEmpty()) {
            cursorForward(mark);
            cursorBackward(mark);
        }
    }

    Edit* edit_;
};

Edit::Edit(Form& owner, const std::string& name)
    : Control(owner, new EditBox(this, parentView(owner)), name) {}

EditBox* Edit::box() const {
    return static_cast<EditBox*>(widget());
}

void Edit::SetText(const std::string& text) {
    if (text == text_)
        return;
    // Written as a replacement of the whole text, so that Undo brings the old one back.
    writing_ = true;
    box()->selectAll();
    box()->take(win1252::toQt(text));
    box()->setCursorPosition(0);
    writing_ = false;
    text_ = win1252::fromQt(box()->text());
    fireChange();
}

void Edit::Clear() {
    writing_ = true;
    box()->selectAll();
    box()->del();
    writing_ = false;
    text_.clear();
    fireChange();
}

void Edit::userChanged() {
    if (writing_)
        return;
    text_ = win1252::fromQt(box()->text());
    dispatch([this] { fireChange(); });
}

void Edit::fireChange() {
    if (OnChange)
        OnChange(this);
}

int Edit::SelStart() const {
    return box()->hasSelectedText() ? box()->selectionStart() : box()->cursorPosition();
}

void Edit::SetSelStart(int index) {
    box()->setCursorPosition(std::clamp(index, 0, static_cast<int>(box()->text().size())));
}

void Edit::SetCharCase(CharCase c) {
    box()->validator_->upper = (c == CharCase::Upper);
}

void Edit::SetColor(const QColor& color) {
    fixTextBackground(box(), color);
}

void Edit::SetFocus() {
    activateWindowOf(box());
    if (box()->hasFocus())
        return;
    box()->setFocus(Qt::OtherFocusReason);
    if (AutoSelect)
        box()->selectAll();
}

} // namespace plat
