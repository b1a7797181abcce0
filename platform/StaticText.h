#pragma once
// A static text: a caption drawn with the accelerator prefix ("&" underlines the next
// character, "&&" draws one), on its own colour, optionally in a sunken border.

#include "platform/Control.h"

#include <QColor>

namespace plat {

class StaticText : public Control {
public:
    enum class Border { None, Sunken };

    StaticText(Form& owner, const std::string& name);

    const std::string& Caption() const { return caption_; }
    // Writing the caption already shown changes nothing and redraws nothing.
    void SetCaption(const std::string& caption);

    void setColors(const QColor& background, const QColor& text);
    void SetAlignment(Qt::Alignment alignment);
    void setBorder(Border border);

private:
    std::string caption_;
};

} // namespace plat
