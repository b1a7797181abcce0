/*
 * Wraps the application's style so that two toolbar extension arrows are handed out as an icon
 * engine holding a style pointer and a pixmap number. Each drawing or size query on the engine
 * goes through icon(), which fetches the real icon from the base style and keeps it. Other
 * standard icons pass straight through.
 */
#include "platform/StandardIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <optional>

namespace plat {
namespace {

// An icon made on first use by the base style.
class DeferredIcon : public QIconEngine {
public:
    DeferredIcon(const QStyle* base, QStyle::StandardPixmap which) : base_(base), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Even this question reads the icon, as the base style alone can answer it.
    bool isNull() override { return icon().isNull(); }
    // The copy starts without the icon, even if this one has it, and fetches its own when asked.
    QIconEngine* clone() const override { return new DeferredIcon(base_, which_); }

private:
    const QIcon& icon() {
        // The optional is set even when the style returns a null icon, so the style is asked once
        // per engine.
        if (!icon_)
            icon_ = base_->standardIcon(which_);
        return *icon_;
    }
    const QStyle* base_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_;
};

class DeferringStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        // option and widget are not kept, as they may be gone by the time the icon is drawn.
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new DeferredIcon(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void deferRareStandardIcons() {
    // A second call finds the proxy in place and does not stack another on it.
    if (!dynamic_cast<DeferringStyle*>(QApplication::style()))
        QApplication::setStyle(new DeferringStyle);
}

} // namespace plat
