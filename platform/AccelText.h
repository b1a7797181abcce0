#pragma once
// Text with "&" accelerator prefixes: "&x" shows x underlined, "&&" shows one "&".

#include <QString>
#include <utility>
#include <vector>

class QFontMetrics;
class QPainter;
class QRect;
class QSize;

namespace plat {

// Text as shown: the prefixes taken out, the index in shown of the first underlined character,
// the accelerator (-1: none), and those of the characters underlined after it.
struct AccelText {
    AccelText() = default;
    AccelText(QString text, int first = -1, std::vector<int> more = {})
        : shown(std::move(text)), underlined(first), alsoUnderlined(std::move(more)) {}

    QString shown;
    int underlined = -1;
    std::vector<int> alsoUnderlined;
    // Whether letter, in either case, is the underlined character.
    bool accelerates(QChar letter) const;
    bool operator==(const AccelText&) const = default;
};

// Every "&x" underlines its x; the first is the accelerator, as one widget has one. A "&" at
// the very end has nothing to prefix and is dropped.
AccelText parseAccel(const QString& text);

// The text without prefixes, for screen readers and the like.
QString accelPlainText(const QString& text);

// Size of text drawn on one line with tabs expanded to the 8-character stops drawAccelText uses.
QSize accelTextSize(const QFontMetrics& metrics, const AccelText& text);

// Draws text into rect with the painter's font and pen; tabs expanded, line feeds break lines.
void drawAccelText(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const AccelText& text);

// Splits text into lines: at each line feed ("\r\n" counts as one), and where a line is wider
// than maxWidth at the spaces between words (the spaces at a break are dropped). A word wider
// than maxWidth gets a line of its own and is not broken. The underline follows its character.
std::vector<AccelText> wrapAccelLines(const AccelText& text, const QFontMetrics& metrics, int maxWidth);

} // namespace plat
