/*
 * Text with prefixes is parsed once into shown characters plus underline indexes, and measuring,
 * wrapping and drawing then work on that form. The indexes count positions in the shown text, so
 * whatever cuts the text must shift them too. Drawing turns the form back into prefixed text for
 * Qt.
 */
#include "platform/AccelText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QSize>

#include <algorithm>

namespace plat {
namespace {

// Without the mnemonic flag a "&" in the shown text is measured as an ordinary character.
constexpr int kLineFlags = Qt::TextSingleLine | Qt::TextExpandTabs;

int lineWidth(const QFontMetrics& metrics, const QString& line) {
    return metrics.size(kLineFlags, line).width();
}

// Width of line without its trailing spaces: they do not decide whether a line fits.
int inkWidth(const QFontMetrics& metrics, QStringView line) {
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == u' ')
        --end;
    return lineWidth(metrics, line.first(end).toString());
}

// Indexes are rebased to the piece: with 5 underlined, the range 5 to 7 gives 0. A piece without
// the accelerator keeps -1, even if it holds later underlines.
AccelText piece(const AccelText& whole, qsizetype from, qsizetype to) {
    AccelText out;
    out.shown = whole.shown.mid(from, to - from);
    if (whole.underlined >= from && whole.underlined < to)
        out.underlined = static_cast<int>(whole.underlined - from);
    for (int i : whole.alsoUnderlined)
        if (i >= from && i < to)
            out.alsoUnderlined.push_back(static_cast<int>(i - from));
    return out;
}

// Puts at least one piece into out, so an empty line stays as an empty row. Each break lies past
// start, which makes the loop end.
void wrapLine(const AccelText& line, const QFontMetrics& metrics, int maxWidth, std::vector<AccelText>& out) {
    const QString& s = line.shown;
    qsizetype start = 0;
    while (true) {
        const QStringView rest = QStringView(s).mid(start);
        if (inkWidth(metrics, rest) <= maxWidth) {
            out.push_back(piece(line, start, s.size()));
            return;
        }
        // The last word end that still fits; failing that, the first one.
        qsizetype fit = -1;
        qsizetype first = -1;
        for (qsizetype p = start + 1; p < s.size(); ++p) {
            if (s[p] != u' ' || s[p - 1] == u' ')
                continue;
            // Noted before the width test, so that a first word that is too wide still has a place
            // to break after it.
            if (first < 0)
                first = p;
            if (inkWidth(metrics, QStringView(s).mid(start, p - start)) > maxWidth)
                break;
            fit = p;
        }
        const qsizetype brk = fit >= 0 ? fit : first;
        // One word is left and it has no space after it, so it goes out whole although it is too
        // wide.
        if (brk < 0) {
            out.push_back(piece(line, start, s.size()));
            return;
        }
        out.push_back(piece(line, start, brk));
        start = brk;
        while (start < s.size() && s[start] == u' ')
            ++start;
        // Only spaces followed the break; going on would add an empty line.
        if (start == s.size())
            return;
    }
}

} // namespace

AccelText parseAccel(const QString& text) {
    AccelText out;
    out.shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out.shown += text[i];
            continue;
        }
        if (++i == text.size())
            break;
        if (text[i] != u'&') {
            // The size before appending is the index the character will get: "A&&B &C" shows "A&B
            // C" with 4 underlined.
            if (out.underlined < 0)
                out.underlined = static_cast<int>(out.shown.size());
            else
                out.alsoUnderlined.push_back(static_cast<int>(out.shown.size()));
        }
        out.shown += text[i];
    }
    return out;
}

bool AccelText::accelerates(QChar letter) const {
    return underlined >= 0 && shown.at(underlined).toUpper() == letter.toUpper();
}

QString accelPlainText(const QString& text) {
    return parseAccel(text).shown;
}

QSize accelTextSize(const QFontMetrics& metrics, const AccelText& text) {
    return metrics.size(kLineFlags, text.shown);
}

void drawAccelText(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const AccelText& text) {
    // Hand Qt the text in its own mnemonic form so that it lays out and underlines it.
    QString marked;
    marked.reserve(text.shown.size() + 8);
    for (qsizetype i = 0; i < text.shown.size(); ++i) {
        if (i == text.underlined ||
            std::find(text.alsoUnderlined.begin(), text.alsoUnderlined.end(), i) != text.alsoUnderlined.end())
            marked += u'&';
        // A literal "&" is doubled, or Qt would take it as a prefix.
        if (text.shown[i] == u'&')
            marked += u'&';
        marked += text.shown[i];
    }
    painter.drawText(rect, int(alignment) | Qt::TextShowMnemonic | Qt::TextExpandTabs, marked);
}

std::vector<AccelText> wrapAccelLines(const AccelText& text, const QFontMetrics& metrics, int maxWidth) {
    std::vector<AccelText> out;
    qsizetype start = 0;
    while (true) {
        qsizetype end = text.shown.indexOf(u'\n', start);
        const bool last = end < 0;
        if (last)
            end = text.shown.size();
        // In "ab\r\ncd" the feed is at 3 and the cut at 2. A "\r" ending the whole text is dropped
        // as well.
        const qsizetype cut = end > start && text.shown[end - 1] == u'\r' ? end - 1 : end;
        wrapLine(piece(text, start, cut), metrics, maxWidth, out);
        if (last)
            return out;
        start = end + 1;
    }
}

} // namespace plat
