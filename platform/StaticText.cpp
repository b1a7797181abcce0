#include "platform/StaticText.h"

#include "platform/DevicePixels.h"
#include "platform/Form.h"
#include "platform/text/AccelText.h"
#include "platform/text/Win1252.h"

#include <QLabel>
#include <QPainter>

namespace plat {
namespace {

// QLabel for its accessible role and plain text; the drawing is our own.
class TextView : public QLabel {
public:
    explicit TextView(QWidget* parent) : QLabel(parent) {
        setFocusPolicy(Qt::NoFocus);
        setTextFormat(Qt::PlainText);
    }
    AccelText accel;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool sunken = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QRect inner = rect();
        {
            PixelGrid grid(p, *this);
            grid.fill(rect(), palette().color(QPalette::Window));
            if (sunken) {
                const QColor shadow = palette().color(QPalette::Dark),
                             light = palette().color(QPalette::Light);
                grid.fill(QRect(0, 0, width(), 1), shadow);
                grid.fill(QRect(0, 0, 1, height()), shadow);
                grid.fill(QRect(0, height() - 1, width(), 1), light);
                grid.fill(QRect(width() - 1, 0, 1, height()), light);
                inner.adjust(1, 1, -1, -1);
            }
        }
        p.setPen(palette().color(QPalette::WindowText));
        p.setClipRect(inner);
        // A text wider than the control is narrowed to fit rather than cut off.
        const int textWidth = accelTextSize(fontMetrics(), accel).width();
        if (textWidth > inner.width() && inner.width() > 0) {
            p.translate(inner.left(), 0);
            p.scale(double(inner.width()) / textWidth, 1.0);
            drawAccelText(p, QRect(0, inner.top(), textWidth, inner.height()), align, accel);
        } else {
            drawAccelText(p, inner, align, accel);
        }
    }
};

} // namespace

StaticText::StaticText(Form& owner, const std::string& name)
    : Control(owner, new TextView(parentView(owner)), name) {
    widget()->setAutoFillBackground(false);
}

void StaticText::SetCaption(const std::string& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    auto* view = static_cast<TextView*>(widget());
    view->accel = parseAccel(win1252::toQt(caption));
    view->setText(view->accel.shown);
    view->update();
}

void StaticText::setColors(const QColor& background, const QColor& text) {
    QPalette p = widget()->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    widget()->setPalette(p);
}

void StaticText::SetAlignment(Qt::Alignment alignment) {
    static_cast<TextView*>(widget())->align = alignment | Qt::AlignVCenter;
}

void StaticText::setBorder(Border border) {
    static_cast<TextView*>(widget())->sunken = border == Border::Sunken;
}

} // namespace plat
