#include "platform/Edit.h"

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Win1252.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace plat {
namespace {

// Applies the code page to everything put into the entry, typed or pasted: characters it cannot
// hold become "?", and with upper case on, letters become capitals.
class CodePageValidator : public QValidator {
public:
    explicit CodePageValidator(QObject* parent) : QValidator(parent) {}
    bool upper = false;

    State validate(QString& input, int& pos) const override {
        std::string bytes = win1252::fromQt(input);
        if (upper)
            bytes = win1252::upper(bytes);
        QString fixed = win1252::toQt(bytes);
        if (fixed != input) {
            pos = static_cast<int>(win1252::fromQt(input.left(pos)).size());
            input = fixed;
        }
        return Acceptable;
    }
};

} // namespace

class EditBox : public QLineEdit {
public:
    EditBox(Edit* edit, QWidget* parent) : QLineEdit(parent), edit_(edit) {
        validator_ = new CodePageValidator(this);
        setValidator(validator_);
        connect(this, &QLineEdit::textChanged, this, [this] { edit_->userChanged(); });
    }
    CodePageValidator* validator_;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        bool handled = false;
        dispatch([&] {
            if (std::uint16_t vk = virtualKey(*e); vk && edit_->OnKeyDown)
                edit_->OnKeyDown(edit_, vk, shiftState(*e));
            // Characters typed with Alt are menu and button accelerators, not text.
            const QString t = e->text();
            if (t.isEmpty() || isAcceleratorKey(*e) || !edit_->OnKeyPress)
                return;
            const std::string bytes = win1252::fromQt(t);
            if (bytes.size() != 1)
                return;
            char key = bytes[0];
            edit_->OnKeyPress(edit_, key);
            if (key == 0) {
                handled = true;
            } else if (key != bytes[0]) {
                insert(win1252::toQt(std::string(1, key)));
                handled = true;
            }
        });
        if (handled)
            e->accept();
        else if (isAcceleratorKey(*e))
            e->ignore();
        else
            QLineEdit::keyPressEvent(e);
    }

private:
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
    writing_ = true;
    box()->setText(win1252::toQt(text));
    box()->setCursorPosition(0);
    writing_ = false;
    text_ = win1252::fromQt(box()->text());
    fireChange();
}

void Edit::Clear() {
    writing_ = true;
    box()->clear();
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
    QPalette p = box()->palette();
    p.setColor(QPalette::Base, color);
    box()->setPalette(p);
}

void Edit::SetFocus() {
    if (box()->hasFocus())
        return;
    box()->setFocus(Qt::OtherFocusReason);
    if (AutoSelect)
        box()->selectAll();
}

} // namespace plat
