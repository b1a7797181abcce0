#pragma once
// A status bar in simple mode: one text across its whole width.

#include "platform/Control.h"

class QLabel;

namespace plat {

class StatusBar : public Control {
public:
    StatusBar(Form& owner, const std::string& name);

    const std::string& SimpleText() const { return text_; }
    // Writing the text already shown changes nothing.
    void SetSimpleText(const std::string& text);

private:
    std::string text_;
    QLabel* label_ = nullptr;
};

} // namespace plat
