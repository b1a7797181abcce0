#pragma once
// A push button with a glyph beside its caption. Click() runs OnClick whatever the button's
// state; the mouse, Space, Enter and the accelerator reach it only while visible and enabled.

#include "platform/Control.h"

#include <QImage>

namespace plat {

class Button;

class BitBtn : public Control {
public:
    BitBtn(Form& owner, const std::string& name);

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // A bitmap twice as wide as high holds two images: enabled and disabled. Its bottom-left
    // pixel gives the transparent colour.
    void SetGlyph(const QImage& bitmap);
    int NumGlyphs() const { return numGlyphs_; }

    bool Default = false;

    void Click();
    NotifyEvent OnClick;

    // The underlined letter of the caption presses the button.
    bool acceleratorMatches(QChar letter) const override;
    void acceleratorPressed() override { Click(); }

protected:
    void updateAccessibleName() override;

private:
    friend class Button;
    Button* button() const;

    std::string caption_;
    int numGlyphs_ = 0;
};

} // namespace plat
