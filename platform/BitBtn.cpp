/*
 * Paints and drives a push button with a glyph and a caption. BitBtn keeps the component's state,
 * while its Qt view, Button, keeps the prepared images and the parsed caption that paintEvent
 * reads; SetCaption and SetGlyph therefore convert what they are given, hand it to the view and
 * ask for a repaint. Qt's clicked signal and the Enter key both end in BitBtn::Click through
 * dispatch, so a failure in OnClick goes to the default error box.
 */
#include "platform/BitBtn.h"

#include "platform/AccelText.h"
#include "platform/Application.h"
#include "platform/DevicePixels.h"
#include "platform/Form.h"
#include "platform/text/Win1252.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

namespace plat {
namespace {

// Pixels of the same colour as the bottom-left one become fully transparent; alpha plays no part
// in the comparison. The image must not be null, since its last row is read; SetGlyph returns
// early on a null one.
QImage withTransparency(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
    }
    return out;
}

// The grey, embossed form of a one-image glyph on a disabled button.
QImage embossed(const QImage& glyph, const QPalette& palette) {
    // The mask takes only visible pixels darker than grey 192, so the light parts of a glyph
    // vanish from its disabled form.
    QImage mask(glyph.size(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x) {
            QRgb p = glyph.pixel(x, y);
            if (qAlpha(p) && qGray(p) < 192)
                mask.setPixel(x, y, 0xFF000000);
        }
    // One pixel larger each way, to hold the light copy drawn one right and one down. The dark
    // copy is drawn last so that it covers the light one where they overlap.
    QImage out(glyph.width() + 1, glyph.height() + 1, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    auto tinted = [&](const QColor& c) {
        QImage t = mask;
        QPainter tp(&t);
        // SourceIn keeps the mask's alpha and replaces its colour, so only the glyph's shape is
        // tinted.
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(t.rect(), c);
        return t;
    };
    p.drawImage(1, 1, tinted(palette.color(QPalette::Light)));
    p.drawImage(0, 0, tinted(palette.color(QPalette::Dark)));
    return out;
}

} // namespace

class Button : public QPushButton {
public:
    Button(BitBtn* owner, QWidget* parent) : QPushButton(parent), owner_(owner) {
        connect(this, &QPushButton::clicked, this, [this] { dispatch([this] { owner_->Click(); }); });
    }
    QImage enabledGlyph, disabledGlyph;
    AccelText caption;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // With autoDefault off, QPushButton does not click on Enter, so it is done here. The
        // keypad's Enter counts as plain, as its keypad modifier is not among those tested.
        if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            dispatch([this] { owner_->Click(); });
            return;
        }
        // While a button has the focus a letter alone presses the button it is the accelerator of.
        if (plain && e->text().size() == 1 && owner_->pressFormAccelerator(e->text().at(0)))
            return;
        QPushButton::keyPressEvent(e);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        opt.text.clear();
        opt.icon = QIcon();
        style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);

        const QImage& glyph = isEnabled() || disabledGlyph.isNull() ? enabledGlyph : disabledGlyph;
        const QFontMetrics fm(font());
        const int textWidth = caption.shown.isEmpty() ? 0 : fm.horizontalAdvance(caption.shown);
        const int gap = (!glyph.isNull() && textWidth) ? 4 : 0;
        const int total = glyph.width() + gap + textWidth;
        // Glyph, gap and text are centred as one block: in a button 100 wide, a glyph of 16 and a
        // text of 40 make 60 with the gap, so the glyph starts at 20 and the text at 40.
        int x = (width() - total) / 2;
        const int shift = isDown() ? 1 : 0;
        if (!glyph.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, !PixelGrid::wholeScale(p));
            p.drawImage(x + shift, (height() - glyph.height()) / 2 + shift, glyph);
            x += glyph.width() + gap;
        }
        if (textWidth) {
            QRect r(x + shift, shift, textWidth + 1, height());
            p.setPen(
                palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
            drawAccelText(p, r, Qt::AlignLeft | Qt::AlignVCenter, caption);
        }
        if (hasFocus()) {
            QStyleOptionFocusRect f;
            f.initFrom(this);
            f.rect = rect().adjusted(4, 4, -4, -4);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, &p, this);
        }
    }

private:
    BitBtn* owner_;
};

// The view gets this before the Control base is constructed, so Button's constructor may store the
// pointer but not use it.
BitBtn::BitBtn(Form& owner, const std::string& name)
    : Control(owner, new Button(this, parentView(owner)), name) {
    button()->setAutoDefault(false);
}

Button* BitBtn::button() const {
    return static_cast<Button*>(widget());
}

void BitBtn::SetCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    button()->caption = parseAccel(win1252::toQt(caption));
    updateAccessibleName();
    button()->update();
}

// Control's SetHint and setAccessibleName call this override as well, so a change of hint renames
// a button that has neither caption nor name.
void BitBtn::updateAccessibleName() {
    // Glyph-only buttons without a name of their own are named by their hints.
    if (!accessibleName().empty())
        button()->setAccessibleName(win1252::toQt(accessibleName()));
    else if (caption_.empty())
        button()->setAccessibleName(win1252::toQt(Hint()).trimmed());
    else
        button()->setAccessibleName(parseAccel(win1252::toQt(caption_)).shown);
}

void BitBtn::SetGlyph(const QImage& bitmap) {
    if (bitmap.isNull())
        return;
    // A 32 by 16 bitmap gives two images of 16; 16 by 16, or 48 by 16, is taken as one image.
    numGlyphs_ = bitmap.width() == 2 * bitmap.height() ? 2 : 1;
    const QImage clear = withTransparency(bitmap);
    const int w = bitmap.width() / numGlyphs_;
    button()->enabledGlyph = clear.copy(0, 0, w, bitmap.height());
    // The embossed form takes its colours from the palette of this moment; a later palette change
    // shows in it only after another SetGlyph.
    button()->disabledGlyph = numGlyphs_ == 2 ? clear.copy(w, 0, w, bitmap.height())
                                              : embossed(button()->enabledGlyph, button()->palette());
    button()->update();
}

void BitBtn::Click() {
    if (OnClick)
        OnClick(this);
}

bool BitBtn::acceleratorMatches(QChar letter) const {
    return button()->caption.accelerates(letter);
}

} // namespace plat
