#pragma once
// Text with "&" accelerator prefixes: "&x" shows x underlined, "&&" shows one "&".

#include <QString>
#include <vector>

class QFontMetrics;
class QPainter;
class QRect;
class QSize;

namespace plat {

// Text as shown: the prefixes taken out, and the index in shown of the character to
// underline (-1: none).
struct AccelText {
    QString shown;
    int underlined = -1;
    // Whether letter, in either case, is the underlined character.
    bool accelerates(QChar letter) const;
    bool operator==(const AccelText&) const = default;
};

// Only the first "&x" underlines, as one widget has one accelerator; later ones just drop
// their "&". A "&" at the very end has nothing to prefix and is dropped too.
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
