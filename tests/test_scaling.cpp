// The window drawn at scale factors other than 1: every frame's edges are whole device pixels
// on the control's own edges, and the artwork is scaled smoothly at fractional scales and
// crisply at whole ones.

#include "support/FormFixture.h"

#include "platform/Graphics.h"
#include "platform/StaticText.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>

using namespace testing_support;

namespace {

// Renders a widget into an off-screen image at a given device pixel ratio and checks the resulting
// pixels. One test walks the edge lines of framed controls through expectFrame; the other compares
// the shown picture with its source scaled in two ways. The image size is rounded up so that a
// fractional last pixel still has room, and the magenta fill makes an unpainted pixel stand out as
// a wrong colour.
QImage renderAt(QWidget* widget, qreal scale) {
    QImage image(QSize(qCeil(widget->width() * scale), qCeil(widget->height() * scale)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

std::string hex(QRgb c) {
    char s[8];
    std::snprintf(s, sizeof s, "%06X", c & 0xFFFFFF);
    return s;
}

class ScalingTest : public FormTest {
protected:
    // The colours of a frame's four edges, as lines of the scale's whole width on its device rect.
    struct Edges {
        QColor top, left, bottom, right;
    };
    void expectFrame(const char* name, plat::Control* c, const Edges& e, qreal scale) {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(scale));
        const QImage image = renderAt(qtClient(form()), scale);
        // geometry() is relative to the parent widget, so these pixels fit only a control that
        // sits directly on the rendered client widget.
        const QRect g = qtWidget(c)->geometry();
        const int left = qRound(g.left() * scale), top = qRound(g.top() * scale);
        // QRect::right() is the last column inside, hence the + 1: right and bottom are the first
        // pixels outside. A control at 10 and 21 wide, at 1.25, runs from qRound(12.5) = 13 up to
        // but not including qRound(38.75) = 39.
        const int right = qRound((g.right() + 1) * scale), bottom = qRound((g.bottom() + 1) * scale);
        // A line is 1 pixel at 1.25, 2 at 1.5 and 1.75, and 3 at 3.0.
        const int line = std::max(1, qRound(scale));
        int wrong = 0;
        auto check = [&](int x, int y, const QColor& want, const char* edge) {
            const QRgb got = image.pixel(x, y);
            // Only the first three mismatches of a frame are reported, enough to fail the test
            // without flooding the log.
            if ((got & 0xFFFFFF) != (want.rgb() & 0xFFFFFF) && ++wrong <= 3)
                ADD_FAILURE() << edge << " edge at " << x << "," << y << ": " << hex(got) << " not "
                              << hex(want.rgb());
        };
        for (int i = 0; i < line; ++i) {
            // The corners are left out, since edges of two colours can meet there.
            for (int x = left + line; x < right - line; ++x) {
                check(x, top + i, e.top, "top");
                check(x, bottom - 1 - i, e.bottom, "bottom");
            }
            for (int y = top + line; y < bottom - line; ++y) {
                check(left + i, y, e.left, "left");
                check(right - 1 - i, y, e.right, "right");
            }
        }
    }
};

} // namespace

TEST_F(ScalingTest, FramesHaveWholeEdgesAtEveryScale) {
    TForm1& f = form();
    const QPalette pal = qtWidget(f.Bevel3)->palette();
    const QColor shadow = pal.color(QPalette::Dark), light = pal.color(QPalette::Light);
    const QColor frame(0x54, 0x8C, 0x51);
    for (qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        expectFrame("the display's frame", f.Shape1, {frame, frame, frame, frame}, scale);
        expectFrame("a lowered box", f.Bevel3, {shadow, shadow, light, light}, scale);
        expectFrame("the picture's raised edge", f.Bevel6, {light, light, shadow, shadow}, scale);
        expectFrame("the row count", f.Label2, {shadow, shadow, light, light}, scale);
        // The etched frame: its outer edge is dark above and left, light below and right.
        expectFrame("the entry area", f.Bevel1, {shadow, shadow, light, light}, scale);
    }
}

TEST_F(ScalingTest, TheArtworkIsSmoothAtFractionalScalesAndCrispAtWholeOnes) {
    QWidget* picture = qtWidget(form().Image1);
    const QImage source(":/ui/art/velmokuva.png");
    ASSERT_FALSE(source.isNull());
    // Where the picture lies in its control at each scale, against the source scaled both ways.
    auto distance = [](const QImage& a, const QImage& b) {
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                       std::abs(qBlue(p) - qBlue(q));
            }
        // The mean per pixel of the summed channel differences, 0.0 only for identical colours. b
        // is read at a's coordinates, so both need the same size.
        return sum / (a.width() * a.height());
    };
    for (qreal scale : {1.5, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage shown = renderAt(picture, scale).copy(0, 0, qRound(201 * scale), qRound(201 * scale));
        const QSize size = shown.size();
        const QImage crisp = source.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage smooth = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
        // Doubling by nearest pixel turns each source pixel into a 2 by 2 block, so the match must
        // be exact. At 1.5 two smooth scalers may round differently, so the picture need only be
        // nearer to the smooth copy than to the crisp one.
        if (scale == 2.0)
            EXPECT_EQ(distance(shown.convertToFormat(QImage::Format_RGB32), crisp), 0.0);
        else
            EXPECT_LT(distance(shown.convertToFormat(QImage::Format_RGB32), smooth),
                      distance(shown.convertToFormat(QImage::Format_RGB32), crisp));
    }
}
