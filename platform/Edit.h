#pragma once
// A one-line entry field. Text() is the program's Windows-1252 text; OnChange runs inside every
// change of it, typed or written by code, once per change.

#include "platform/Control.h"
#include "platform/Keys.h"

#include <QColor>

namespace plat {

using KeyEvent = std::function<void(Object* sender, std::uint16_t& key, ShiftState shift)>;

class EditBox;

class Edit : public Control {
public:
    enum class CharCase { Normal, Upper };

    Edit(Form& owner, const std::string& name);

    const std::string& Text() const { return text_; }
    // Takes the text when it differs, puts the caret at the start and runs OnChange.
    void SetText(const std::string& text);
    // Empties the entry without comparing first: OnChange runs even when it was empty.
    void Clear();

    // The caret, an index between characters; a write puts it there with nothing selected.
    int SelStart() const;
    void SetSelStart(int index);

    void SetCharCase(CharCase c);
    void SetColor(const QColor& color);
    // Focus from elsewhere selects the whole text; an entry that already has it keeps all.
    bool AutoSelect = true;
    void SetFocus() override;

    NotifyEvent OnChange;
    KeyEvent OnKeyDown;
    KeyPressEvent OnKeyPress;

private:
    friend class EditBox;
    EditBox* box() const;
    void userChanged();
    void fireChange();

    std::string text_;
    bool writing_ = false;
};

} // namespace plat
