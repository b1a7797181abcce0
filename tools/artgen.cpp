// Draws the program's artwork (window icon, button glyphs, the About picture) and writes it as PNG files;
// the window icon also at the sizes of the desktop's icon theme, and as SVG, under hicolor/.
//
// Usage: artgen <output directory>
// Every image is drawn from fixed data, so repeated runs give byte-identical files.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The 16 colours of the standard Windows palette, each with the letter the pixel maps below use.
struct PaletteEntry {
    char letter;
    // Held as 0xRRGGBB with the alpha bits zero. QImage::pixel() returns alpha 255 for the opaque
    // images used here, so a comparison with a pixel needs 0xFF000000 added first.
    QRgb rgb;
};
constexpr PaletteEntry kPalette[] = {
    {'k', 0x000000}, {'m', 0x800000}, {'g', 0x008000}, {'o', 0x808000}, {'n', 0x000080}, {'p', 0x800080},
    {'t', 0x008080}, {'s', 0xC0C0C0}, {'e', 0x808080}, {'r', 0xFF0000}, {'l', 0x00FF00}, {'y', 0xFFFF00},
    {'b', 0x0000FF}, {'f', 0xFF00FF}, {'c', 0x00FFFF}, {'w', 0xFFFFFF},
};

// The three transparent colours. A glyph needs one that its subject does not use: the folders
// contain olive and so take silver, while the diskette and the greyed halves contain silver and so
// take olive. They must also be palette colours, or quantised() would move them.
constexpr QRgb kMagenta = 0xFF00FF;
constexpr QRgb kSilver = 0xC0C0C0;
constexpr QRgb kOlive = 0x808000;

// Ends the program with status 1. Being noreturn, it lets functions such as letterColour() end in
// a call to it without returning a value. Files written before the failure stay on disk.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "artgen: %s\n", what.c_str());
    std::exit(1);
}

QRgb letterColour(char c) {
    for (const auto& e : kPalette)
        if (e.letter == c)
            return e.rgb;
    fail(std::string("unknown colour letter '") + c + "'");
}

// Compares squared distances in RGB; the alpha of the input is ignored and the result has none. On
// a tie the earlier palette entry wins, because only a smaller distance replaces the best. A
// colour of the palette has distance 0 and comes back unchanged.
QRgb nearestPaletteColour(QRgb c) {
    QRgb best = 0;
    // Negative means that nothing has been compared yet, so the first entry is taken whatever its
    // distance.
    long bestDist = -1;
    for (const auto& e : kPalette) {
        const long dr = qRed(c) - qRed(e.rgb), dg = qGreen(c) - qGreen(e.rgb), db = qBlue(c) - qBlue(e.rgb);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = e.rgb;
        }
    }
    return best;
}

// Small fixed-seed generator so that speckles come out the same on every run.
class Rng {
public:
    // The seed must not be zero: shifts and exclusive-ors of zero give zero again, for ever.
    explicit Rng(std::uint32_t seed) : state_(seed) {}
    std::uint32_t next() {
        // A 32-bit xorshift step. The order and widths of the three shifts decide the sequence, so
        // changing them redraws the icon's specks.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    std::uint32_t state_;
};

// A picture of palette letters; '.' is the glyph's transparent colour.
class Grid {
public:
    // Pixels are stored row by row and start out transparent.
    Grid(int w, int h) : w_(w), h_(h), px_(std::size_t(w * h), '.') {}
    // The first row sets the width and the others must match it, so a mistyped drawing stops the
    // program instead of coming out skewed. No rows give an empty grid.
    Grid(const std::vector<std::string>& rows)
        : Grid(rows.empty() ? 0 : int(rows[0].size()), int(rows.size())) {
        for (int y = 0; y < h_; ++y) {
            if (int(rows[y].size()) != w_)
                fail("row " + std::to_string(y) + " has " + std::to_string(rows[y].size()) +
                     " columns, not " + std::to_string(w_));
            for (int x = 0; x < w_; ++x)
                set(x, y, rows[y][x]);
        }
    }
    int width() const { return w_; }
    int height() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    // Outside the grid everything reads as transparent. The shading, outline and shadow code
    // relies on this when it looks at the neighbours of border pixels.
    char at(int x, int y) const { return inside(x, y) ? px_[std::size_t(y * w_ + x)] : '.'; }
    // Writes outside the grid are dropped, so a pasted drawing, an outline or a shadow may run
    // over the border and is simply cut off there.
    void set(int x, int y, char c) {
        if (inside(x, y))
            px_[std::size_t(y * w_ + x)] = c;
    }
    void fill(const std::function<bool(int, int)>& in, char c) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (in(x, y))
                    set(x, y, c);
    }
    // Both corners belong to the rectangle: rect(8, 1, 9, 8, c) is 2 pixels wide and 8 high.
    void rect(int x0, int y0, int x1, int y1, char c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                set(x, y, c);
    }
    // Lays another grid on top; its '.' pixels let this one show through.
    void paste(const Grid& g, int dx, int dy) {
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                if (g.at(x, y) != '.')
                    set(x + dx, y + dy, g.at(x, y));
    }
    // Rings the drawn pixels with an edge colour, on their four sides.
    void outline(char c) {
        // Neighbours are read from the untouched copy. Read from the grid itself, each new edge
        // pixel would count as drawn, and the ring would spread to the right and downwards as the
        // loops go on.
        Grid copy = *this;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (copy.at(x, y) == '.' && (copy.at(x - 1, y) != '.' || copy.at(x + 1, y) != '.' ||
                                             copy.at(x, y - 1) != '.' || copy.at(x, y + 1) != '.'))
                    set(x, y, c);
    }
    // Glyphs must keep their transparent colour out of the subject; the icon has none.
    QImage toImage(QRgb transparent, bool hasTransparency = true) const {
        QImage img(w_, h_, QImage::Format_RGB32);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const char c = at(x, y);
                QRgb rgb = transparent;
                if (c != '.') {
                    rgb = letterColour(c);
                    // Both colours lack alpha here, so they compare directly. The file has no
                    // alpha channel, so a subject pixel of this colour could not be told from the
                    // background.
                    if (hasTransparency && rgb == transparent)
                        fail(std::string("subject uses the transparent colour (letter '") + c + "')");
                }
                img.setPixel(x, y, rgb);
            }
        return img;
    }

private:
    int w_;
    int h_;
    std::vector<char> px_;
};

// Weighted brightness from 0 to 255 in whole numbers; the weights add up to 1000. Red gives 76,
// teal 89, cyan 178 and yellow 225.
int luminance(QRgb c) {
    return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

// The disabled look of a glyph: dark parts turn grey with a white shadow below right, bright colours
// turn silver, white and silver parts drop out.
Grid greyed(const Grid& g) {
    Grid out(g.width(), g.height());
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) {
            const char c = g.at(x, y);
            // White and silver are left out here and stay transparent, though a shadow may still
            // fall on them below.
            if (c == '.' || c == 'w' || c == 's')
                continue;
            // The border is at 128: red (76) and blue (29) become grey, yellow (225) and cyan
            // (178) silver. Palette grey itself has exactly 128 and therefore turns silver.
            out.set(x, y, luminance(letterColour(c)) < 128 ? 'e' : 's');
        }
    // Only grey pixels cast a shadow, and only onto an empty pixel, so silver and grey parts are
    // not painted over. At the right and bottom borders the shadow is cut off.
    Grid shadowed = out;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            if (out.at(x, y) == 'e' && out.at(x + 1, y + 1) == '.')
                shadowed.set(x + 1, y + 1, 'w');
    return shadowed;
}

// A grey drawing already made by hand gets the same white shadow as greyed() gives.
Grid shadowedOutline(const Grid& g) {
    Grid out = g;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            if (g.at(x, y) == 'e' && g.at(x + 1, y + 1) == '.')
                out.set(x + 1, y + 1, 'w');
    return out;
}

// Puts the normal look on the left and the disabled one on the right. Two halves of 16 by 16 give
// one image of 32 by 16.
Grid sideBySide(const Grid& a, const Grid& b) {
    if (a.width() != b.width() || a.height() != b.height())
        fail("the two halves of a glyph differ in size");
    Grid out(a.width() * 2, a.height());
    out.paste(a, 0, 0);
    out.paste(b, a.width(), 0);
    return out;
}

// Works on its own copy of the image. A drawing made from a Grid has palette colours already and
// keeps them; the result is opaque throughout.
QImage quantised(QImage img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, nearestPaletteColour(img.pixel(x, y)) | 0xFF000000u);
    return img;
}

// The expected size is stated by the caller and checked before anything is written, so a drawing
// whose size has changed is reported by its file name. RGB888 has no alpha, so neither has the
// PNG.
void save(const QImage& image, const QString& dir, const char* name, int w, int h) {
    if (image.width() != w || image.height() != h)
        fail(std::string(name) + " came out " + std::to_string(image.width()) + "x" +
             std::to_string(image.height()));
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const QString path = QDir(dir).filePath(QString::fromLatin1(name));
    if (!rgb.save(path, "PNG"))
        fail("cannot write " + path.toStdString());
}

void saveGlyph(const Grid& g, QRgb transparent, const QString& dir, const char* name, int w, int h) {
    QImage img = quantised(g.toImage(transparent));
    // The transparent colour is an ordinary colour in the file, and this corner must show it. A
    // drawing therefore has to leave its bottom-left pixel empty.
    if (img.pixel(0, img.height() - 1) != (transparent | 0xFF000000u))
        fail(std::string(name) + ": bottom-left pixel is not the transparent colour");
    save(img, dir, name, w, h);
}

// ---- the window icon ------------------------------------------------------------------------------

// Left half of the skull; the right half is its mirror image.
const std::vector<std::string> kSkullLeft = {
    "................", //  0
    "..........wwwwww", //  1
    ".......wwwwwwwww", //  2
    ".....wwwwwwwwwww", //  3
    "....wwwwwwwwwwww", //  4
    "...wwwwwwwwwwwww", //  5
    "...wwwwwwwwwwwww", //  6
    "..wwwwwwwwwwwwww", //  7
    "..wwwwwwwwwwwwww", //  8
    "..wwwwwwwwwwwwww", //  9
    "..wwwwwwwwwwwwww", // 10
    "..wwwwwwwwwwwwww", // 11
    "..wwwwkkkkwwwwww", // 12
    "..wwwkkkkkkkwwww", // 13
    "..wwkkkkkkkkwwww", // 14
    "...wkkkkkkkkkwww", // 15
    "...wkkkkkkkkkwww", // 16
    "...wwkkkkkkkwwww", // 17
    "....wwkkkkkwwwwk", // 18
    "....wwwwwwwwwwkk", // 19
    ".....wwwwwwwwkkk", // 20
    ".....wwwwwwwwwww", // 21
    "......wwwwwwwwww", // 22
    "......wkwwkwwkww", // 23
    "......wkwwkwwkww", // 24
    "......kkkkkkkkkk", // 25
    "......wkwwkwwkww", // 26
    ".......wkwwkwwkw", // 27
    "........wwwwwwww", // 28
    "................", // 29
    "................", // 30
    "................", // 31
};

Grid iconGrid() {
    Grid g(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) {
            // Column 0 is mirrored to column 31 and column 15 to column 16, so the two halves meet
            // without a seam or a shared middle column.
            g.set(x, y, kSkullLeft[y][x]);
            g.set(31 - x, y, kSkullLeft[y][x]);
        }
    // Light from the upper left: the bone darkens towards its lower right rims.
    Grid shaded = g;
    // Looks at the unshaded grid, as do the tests below, while the results go to the other one.
    // Otherwise pixels already shaded would no longer count as bone.
    auto bone = [&](int x, int y) { return g.at(x, y) == 'w'; };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (!bone(x, y))
                continue;
            // Bone with nothing to its right or below it is the grey rim. The next pixel inwards
            // turns silver, and so does bone just below or below right of a black part, such as an
            // eye socket. At column 9, for example, row 28 is grey because row 29 is empty, and
            // row 27 is silver.
            if (g.at(x + 1, y) == '.' || g.at(x, y + 1) == '.')
                shaded.set(x, y, 'e');
            else if (g.at(x + 2, y) == '.' || g.at(x + 1, y + 1) == '.' || g.at(x, y + 2) == '.' ||
                     g.at(x - 1, y - 1) == 'k' || g.at(x, y - 1) == 'k')
                shaded.set(x, y, 's');
        }
    // A black ground with a scatter of coloured specks, kept clear of the skull's edge.
    const char specks[] = {'p', 'o', 'g', 'e', 'y'};
    Rng rng(0x5EED1234u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Drawn for each pixel, also for those skipped below, so the number at a place depends
            // only on the place. A change to the skull then leaves distant specks where they were.
            const std::uint32_t r = rng.next();
            if (g.at(x, y) != '.')
                continue;
            bool nearSkull = false;
            // Looks at the 3 by 3 pixels around this one, so a speck keeps at least one black
            // pixel between itself and the skull, diagonally too.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    nearSkull = nearSkull || (g.inside(x + dx, y + dy) && g.at(x + dx, y + dy) != '.');
            // About 14 pixels in 100 become specks, and higher bits of the same number pick the
            // colour. The first number is 1775657025; its remainder 25 is not below 14, so the
            // top-left pixel is black. Each transparent pixel gets a letter here, so the finished
            // icon has none left.
            shaded.set(x, y, !nearSkull && r % 100 < 14 ? specks[(r >> 8) % 5] : 'k');
        }
    return shaded;
}

// The window icon at the sizes of a desktop's icon theme: whole multiples keep its pixels sharp,
// the other sizes are smoothed down from the largest.
void saveThemeIcons(const QImage& icon, const QString& dir) {
    // Eight times the icon's 32 pixels, so the enlargement that the smoothed sizes start from is
    // itself sharp.
    const int largest = 256;
    const QImage big = icon.scaled(largest, largest, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (const int size : {16, 24, 32, 48, 64, 128, largest}) {
        // With a 32-pixel icon, 32, 64, 128 and 256 are whole multiples and repeat pixels; 16, 24
        // and 48 are smoothed.
        const QImage img = size % icon.width() == 0
                               ? icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                               : big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // One argument fills both places of %1, as in 48x48.
        const QString folder = QDir(dir).filePath(QStringLiteral("hicolor/%1x%1/apps").arg(size));
        if (!QDir().mkpath(folder))
            fail("cannot create " + folder.toStdString());
        const QString path = QDir(folder).filePath(QStringLiteral("velmo2.png"));
        if (!img.convertToFormat(QImage::Format_RGB888).save(path, "PNG"))
            fail("cannot write " + path.toStdString());
    }
}

// The same pixels as a scalable icon: on the ground's colour, a square for each run of another
// colour along a row; crisp edges keep them pixels at any size.
void saveScalableIcon(const QImage& icon, const QString& dir) {
    // The top-left pixel decides which colour the full-size rectangle gets and which runs are left
    // out. Another choice would give the same picture with a different number of rectangles.
    const QRgb ground = icon.pixel(0, 0);
    // The mask removes the alpha, which would otherwise add two digits in front of the six.
    auto colour = [](QRgb c) { return QString::asprintf("#%06x", c & 0xFFFFFFu); };
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                                 "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n"
                                 "<rect width=\"%1\" height=\"%2\" fill=\"%3\"/>\n")
                      .arg(icon.width())
                      .arg(icon.height())
                      .arg(colour(ground));
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width();) {
            const QRgb c = icon.pixel(x, y);
            // The run ends at the first pixel of another colour or at the end of the row. Equal
            // pixels at x = 3 to 6 give end = 7, and so one rectangle at 3 with width 4.
            int end = x + 1;
            while (end < icon.width() && icon.pixel(end, y) == c)
                ++end;
            if (c != ground)
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(colour(c));
            // The inner loop has no step of its own; this moves it on, for runs of the ground's
            // colour as well.
            x = end;
        }
    svg += QStringLiteral("</svg>\n");
    const QString folder = QDir(dir).filePath(QStringLiteral("hicolor/scalable/apps"));
    if (!QDir().mkpath(folder))
        fail("cannot create " + folder.toStdString());
    QFile file(QDir(folder).filePath(QStringLiteral("velmo2.svg")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(svg.toUtf8()) != svg.toUtf8().size())
        fail("cannot write " + file.fileName().toStdString());
}

// ---- button glyphs -------------------------------------------------------------------------------

// Cyan wheel with its lower right rim in teal, so that it stands out from a wheel behind it.
Grid shadedWheel(const std::vector<std::string>& rows) {
    // Only cyan pixels change, so the teal ring drawn by hand around the hub stays as it is. The
    // grid's border counts as empty, which gives the outermost teeth their rim.
    Grid g(rows);
    Grid out = g;
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            if (g.at(x, y) == 'c' && (g.at(x + 1, y) == '.' || g.at(x, y + 1) == '.'))
                out.set(x, y, 't');
    return out;
}

Grid gears() {
    const Grid large = shadedWheel({
        "......ccc......",
        "..cc..ccc..cc..",
        "..ccccccccccc..",
        "...ccccccccc...",
        "..ccccccccccc..",
        "..ccctttttccc..",
        "ccccct...tccccc",
        "ccccct...tccccc",
        "ccccct...tccccc",
        "..ccctttttccc..",
        "..ccccccccccc..",
        "...ccccccccc...",
        "..ccccccccccc..",
        "..cc..ccc..cc..",
        "......ccc......",
    });
    const Grid smallWheel = shadedWheel({
        "....ccc....",
        ".cc.ccc.cc.",
        ".ccccccccc.",
        "..ccccccc..",
        "cccctttcccc",
        "cccct.tcccc",
        "cccctttcccc",
        "..ccccccc..",
        ".ccccccccc.",
        ".cc.ccc.cc.",
        "....ccc....",
    });
    // The small wheel covers columns 9 to 19 and rows 0 to 10, the large one columns 0 to 14 and
    // rows 5 to 19. They overlap in columns 9 to 14 of rows 5 to 10.
    Grid g(20, 20);
    g.paste(smallWheel, 9, 0);
    // A dark rim where the front wheel overlaps the one behind keeps the two apart.
    Grid rim(20, 20);
    rim.paste(large, 0, 5);
    rim.outline('n');
    // The navy ring is taken over only where it falls on the small wheel; elsewhere the large
    // wheel gets no edge. Its pixels lie outside the large wheel, so the paste that follows does
    // not cover them.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (rim.at(x, y) == 'n' && g.at(x, y) != '.')
                g.set(x, y, 'n');
    g.paste(large, 0, 5);
    return g;
}

Grid clearGlyph() {
    Grid g({
        // 0123456789ABCDEFG
        ".........kkkkk...", //  0
        "...y.....kwwwkk..", //  1
        "...y..y..kwwwkwk.", //  2
        "y..y.y...kwwwkkkk", //  3
        ".y.yyy...kwwwwwwk", //  4
        "..yywyy..kwwwwwwk", //  5
        "yyywwwyyykwwwwwwk", //  6
        "..yywyy..kwwwwwwk", //  7
        ".y.yyy...kwwwwwwk", //  8
        "y..y.y...kwwwwwwk", //  9
        "...y..y..kkkkkkkk", // 10
        "...y.............", // 11
        ".kkkkkkkkkkkkkkkk", // 12
        ".k..............k", // 13
        ".k..............k", // 14
        ".k..............k", // 15
        ".kkkkkkkkkkkkkkkk", // 16
    });
    // Fills the empty bar with diagonal stripes two pixels wide. In row 13, x = 2 gives 15 % 4 = 3
    // and black, x = 3 and 4 give 0 and 1 and yellow. Each row below is shifted one pixel to the
    // left.
    for (int y = 13; y <= 15; ++y)
        for (int x = 2; x <= 15; ++x)
            g.set(x, y, (x + y) % 4 < 2 ? 'y' : 'k');
    return g;
}

// A yellow folder seen from the front with its flap open towards the viewer: back part and flap
// are separate so that something can be drawn between them.
Grid folderBack(int w) {
    // The drawing has 18 columns; a wider grid keeps the rest transparent. The caller passes the
    // width of its own glyph.
    Grid g(w, 10);
    g.paste(Grid({
                ".kkk..............",
                "kyyyk.............",
                "kyyyykkkkkkkkkk...",
                "kyoooooooooooyk...",
                "kyoooooooooooyk...",
                "kyoooooooooooyk...",
                "kyoooooooooooyk...",
                "kyoooooooooooyk...",
                "kyoooooooooooyk...",
                ".kkkkkkkkkkkkkk...",
            }),
            0, 0);
    return g;
}

// Has the same size as folderBack() and is pasted at the same place, so the two fit together. Its
// first four rows are empty, which leaves the upper part of whatever stands in the folder visible.
Grid folderFlap(int w) {
    Grid g(w, 10);
    g.paste(Grid({
                "..................",
                "..................",
                "..................",
                "..................",
                "...kkkkkkkkkkkkkkk",
                "...kyyyyyyyyyyyyk.",
                "..kyyyyyyyyyyyyk..",
                "..kyyyyyyyyyyyyk..",
                ".kyyyyyyyyyyyyk...",
                ".kkkkkkkkkkkkkk...",
            }),
            0, 0);
    return g;
}

// The order of the pastes makes the depth: back, arrow, flap. The flap starts at row 13 and hides
// the outline under the arrow's tip, so the arrow seems to go inside.
Grid openIntoFolder() {
    Grid g(18, 19);
    g.paste(folderBack(18), 0, 9);
    Grid arrow(18, 19);
    arrow.rect(8, 1, 9, 8, 'c');
    // Each row of the head is two pixels narrower: columns 5 to 12 in row 9, down to 8 and 9 in
    // row 12.
    for (int i = 0; i < 4; ++i)
        arrow.rect(5 + i, 9 + i, 12 - i, 9 + i, 'c');
    // Outlined on a grid of its own, before the paste; on the common grid the folder would get a
    // ring too.
    arrow.outline('k');
    g.paste(arrow, 0, 0);
    g.paste(folderFlap(18), 0, 9);
    return g;
}

Grid outOfFolder() {
    Grid g(19, 19);
    g.paste(folderBack(19), 0, 9);
    Grid arrow(19, 19);
    // Head: a right-angled corner at the upper right; shaft: a diagonal band down to the folder.
    arrow.fill([](int x, int y) { return x <= 17 && y >= 1 && (17 - x) + (y - 1) <= 5; }, 'l');
    arrow.fill(
        [](int x, int y) {
            // The sum x + y is constant along a diagonal rising to the right, so three
            // neighbouring sums make the band. It ends in row 13, where the flap drawn later
            // covers its foot.
            const int s = x + y;
            return s >= 17 && s <= 19 && y >= 5 && y <= 13;
        },
        'l');
    arrow.outline('k');
    g.paste(arrow, 0, 0);
    g.paste(folderFlap(19), 0, 9);
    return g;
}

// Column of list lines with a red entry beside it, used by the add and remove buttons.
Grid listWithEntry() {
    // Six short lines, in every second row, at the right border. The red entry is 4 by 4 pixels
    // and leaves column 7 empty between itself and the arrow that the callers add.
    Grid g(16, 16);
    for (int y = 1; y <= 11; y += 2)
        g.rect(13, y, 15, y, 'k');
    g.rect(8, 3, 11, 6, 'r');
    return g;
}

Grid addToList() {
    Grid g = listWithEntry();
    const Grid arrow({
        "...b...",
        "...bb..",
        "bbbbbb.",
        "bbbbbbb",
        "bbbbbbb",
        "bbbbbb.",
        "...bb..",
        "...b...",
    });
    g.paste(arrow, 0, 1);
    // Two bars, each 6 by 2 pixels, cross in the middle and make a plus.
    g.rect(3, 12, 8, 13, 'r');
    g.rect(5, 10, 6, 15, 'r');
    return g;
}

Grid removeFromList() {
    Grid g = listWithEntry();
    const Grid arrow({
        "...b...",
        "..bb...",
        ".bbbbbb",
        "bbbbbbb",
        "bbbbbbb",
        ".bbbbbb",
        "..bb...",
        "...b...",
    });
    g.paste(arrow, 0, 1);
    // The minus is the level bar of the plus in addToList(), at the same place, so the two buttons
    // match.
    g.rect(3, 12, 8, 13, 'r');
    return g;
}

Grid downAndUp() {
    Grid g(20, 20);
    // Each arrow has its own grid, so that its outline follows that arrow alone. With the
    // outlines, the left one fills columns 0 to 9 and the right one columns 10 to 19, and they
    // just do not overlap.
    Grid down(20, 20), up(20, 20);
    down.rect(3, 2, 6, 12, 'r');
    for (int i = 0; i < 4; ++i)
        down.rect(1 + i, 13 + i, 8 - i, 13 + i, 'r');
    for (int i = 0; i < 4; ++i)
        up.rect(14 - i, 2 + i, 15 + i, 2 + i, 'r');
    up.rect(13, 6, 16, 17, 'r');
    down.outline('k');
    up.outline('k');
    g.paste(down, 0, 0);
    g.paste(up, 0, 0);
    return g;
}

Grid rightAndLeft() {
    Grid g(20, 20);
    Grid right(20, 20), left(20, 20);
    right.rect(2, 3, 11, 6, 'y');
    // Here the head is built of columns: column 12 spans rows 1 to 8, column 15 only rows 4 and 5.
    // The left arrow's head is made the same way, and with outlines the two take rows 0 to 9 and
    // 10 to 19.
    for (int i = 0; i < 4; ++i)
        right.rect(12 + i, 1 + i, 12 + i, 8 - i, 'y');
    for (int i = 0; i < 4; ++i)
        left.rect(7 - i, 11 + i, 7 - i, 18 - i, 'y');
    left.rect(8, 13, 17, 16, 'y');
    right.outline('k');
    left.outline('k');
    g.paste(right, 0, 0);
    g.paste(left, 0, 0);
    return g;
}

Grid diskette() {
    return Grid({
        "................", //  0
        ".kkksssssssskk..", //  1
        ".kkksssskksskkk.", //  2
        ".kkksssskksskkk.", //  3
        ".kkksssskksskkk.", //  4
        ".kkksssssssskkk.", //  5
        ".kkkkkkkkkkkkkk.", //  6
        ".kkkkkkkkkkkkkk.", //  7
        ".kkrrrrrrrrrrkk.", //  8
        ".kkrwwwwwwwwrkk.", //  9
        ".kkrwwwwwwwwrkk.", // 10
        ".kkrwwwwwwwwrkk.", // 11
        ".kkrwwwwwwwwrkk.", // 12
        ".kkrrrrrrrrrrkk.", // 13
        ".kkkkkkkkkkkkkk.", // 14
        "................", // 15
    });
}

// The disabled diskette is drawn separately because greyed() would turn its black body into one
// solid grey area. shadowedOutline() then adds the white shadow, also inside the empty fields.
Grid disketteOutline() {
    return Grid({
        "................", //  0
        ".eeeeeeeeeeeee..", //  1
        ".e..e...ee.e..e.", //  2
        ".e..e...ee.e..e.", //  3
        ".e..e...ee.e..e.", //  4
        ".e..eeeeeeee..e.", //  5
        ".e............e.", //  6
        ".e............e.", //  7
        ".e.eeeeeeeeee.e.", //  8
        ".e.e........e.e.", //  9
        ".e.e........e.e.", // 10
        ".e.e........e.e.", // 11
        ".e.e........e.e.", // 12
        ".e.eeeeeeeeee.e.", // 13
        ".eeeeeeeeeeeeee.", // 14
        "................", // 15
    });
}

Grid newSheet() {
    // The sheet's white drops out of the disabled half and its black edge turns grey, while the
    // yellow rays become silver.
    return Grid({
        "y......y.......y", //  0
        ".y.....y......y.", //  1
        "..y..........y..", //  2
        "....kkkkkk......", //  3
        "....kwwwwkk.....", //  4
        "....kwwwwksk....", //  5
        "....kwwwwkkkk...", //  6
        "....kwwwwwwwk...", //  7
        "yyy.kwwwwwwwk.yy", //  8
        "....kwwwwwwwk...", //  9
        "....kwwwwwwwk...", // 10
        "....kwwwwwwwk...", // 11
        "..y.kwwwwwwwk.y.", // 12
        ".y..kwwwwwwwk..y", // 13
        "....kkkkkkkkk...", // 14
        "................", // 15
    });
}

// ---- the About picture ----------------------------------------------------------------------------

QPainterPath textPath(const QFont& font, double x, double baseline, const QString& s) {
    // The letters are kept as a shape, since drawLetters() needs to shift, fill and outline the
    // same one. The point given is the left end of the baseline, not the top corner.
    QPainterPath path;
    path.addText(x, baseline, font, s);
    return path;
}

void drawLetters(QPainter& p, const QPainterPath& path, double opacity) {
    // Saved and restored around the drawing, so the opacity, pen and brush do not carry over to
    // the next letters.
    p.save();
    p.setOpacity(opacity);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 20, 200));
    // The shadow comes first, two pixels to the right and down, so the letters lie on top of it.
    // The opacity applies to it as well and fades it along with them.
    p.drawPath(path.translated(2, 2));
    p.setPen(QPen(QColor(110, 80, 0), 1.0));
    p.setBrush(QColor(255, 224, 0));
    p.drawPath(path);
    p.restore();
}

// A thick arrow along a circle, turning clockwise from one angle to another (degrees, counter-clockwise
// from three o'clock, as on paper).
void drawArcArrow(QPainter& p, QPointF centre, double radius, double fromDeg, double toDeg) {
    // The angle falls as the arrow turns clockwise, so fromDeg must be greater than toDeg, by more
    // than the head takes up.
    const double width = 7.0, headLength = 14.0, headHalf = 9.5;
    // Screen y grows downwards, hence the minus: 90 degrees is above the centre.
    auto at = [&](double deg) {
        const double r = deg * M_PI / 180;
        return QPointF(centre.x() + radius * std::cos(r), centre.y() - radius * std::sin(r));
    };
    // The stroke stops where the head begins, so the head keeps its point.
    const double headDeg = headLength / radius * 180 / M_PI;
    // With a radius of 70 the head takes 14 / 70 = 0.2 radians, about 11.5 degrees. The stroke
    // ends one degree further on, inside the head, so no gap opens between them.
    const double strokeEnd = toDeg + headDeg - 1.0;
    QPainterPath curve(at(fromDeg));
    for (double d = fromDeg; d > strokeEnd; d -= 1.0)
        curve.lineTo(at(d));
    // The one-degree steps seldom hit the end exactly, so the last point is added by itself.
    curve.lineTo(at(strokeEnd));
    const QPointF tip = at(toDeg), base = at(toDeg + headDeg);
    QPointF dir = tip - base;
    // Made one unit long, so that the normal below is too and headHalf is a distance in pixels.
    dir /= std::hypot(dir.x(), dir.y());
    const QPointF normal(-dir.y(), dir.x());
    QPolygonF head;
    head << tip << base + normal * headHalf << base - normal * headHalf;

    const QColor red(215, 25, 25), dark(110, 0, 0);
    // Both dark shapes are drawn before both red ones. The stroke is 2 pixels wider than the red
    // one and leaves an edge of one pixel on each side. Finishing the stroke before starting the
    // head would put a dark line across their join.
    p.setPen(QPen(dark, width + 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(QPen(dark, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(dark);
    p.drawPolygon(head);
    p.setPen(QPen(red, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawPolygon(head);
}

QImage spoonerismPicture() {
    // The font comes from a fixed file and its absence is an error, because a substitute would
    // change the letter widths and so the whole layout. This needs the application object that
    // main() has made.
    const int fontId = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"));
    if (fontId < 0)
        fail("cannot load LiberationSans-Bold.ttf");
    const QString family = QFontDatabase::applicationFontFamilies(fontId).value(0);

    QImage img(201, 201, QImage::Format_RGB32);
    img.fill(QColor(226, 226, 228));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(QColor(128, 0, 128, 38), 1.0));
    // The wide range covers the picture in both directions: lines falling to the right reach it
    // from starts of -200 to 200, those falling to the left from starts of 0 to 400.
    for (int i = -200; i <= 400; i += 10) {
        p.drawLine(QPointF(i, 0), QPointF(i + 201, 201));
        p.drawLine(QPointF(i, 0), QPointF(i - 201, 201));
    }

    QFont big(family);
    big.setBold(true);
    // Sizes are in pixels rather than points, so the screen's resolution does not affect them.
    big.setPixelSize(25);
    QFont small(family);
    small.setBold(true);
    small.setPixelSize(16);
    const QFontMetricsF bm(big), sm(small);

    const QString first = QStringLiteral("KUSTI"), second = QStringLiteral("POLKEE");
    const double total = bm.horizontalAdvance(first + QLatin1Char(' ') + second);
    // Centres the pair and rounds down to a whole pixel.
    const double x0 = std::floor((201 - total) / 2);
    const double x1 = x0 + bm.horizontalAdvance(first + QLatin1Char(' '));
    const double capHeight = bm.capHeight();
    // Puts the middle of the capitals at about y = 100. A cap height of 18, for example, gives
    // baseline 109 and top 91.
    const double baseline = std::floor(100 + capHeight / 2);
    const double top = baseline - capHeight;

    // The big words are drawn in two parts, head and rest; these widths tell where the rest begins
    // and where the middle of the head is.
    const double kuWidth = bm.horizontalAdvance(QStringLiteral("KU"));
    const double poWidth = bm.horizontalAdvance(QStringLiteral("PO"));
    const double kuCentre = x0 + kuWidth / 2, poCentre = x1 + poWidth / 2;

    // Where the swapped heads stand: the other word's head below KUSTI's, above POLKEE's.
    const double smallCap = sm.capHeight();
    // Text is placed by its baseline, so the cap height is added to leave 4 pixels between the big
    // letters and the tops of the small ones. Above the pair the baseline itself stands 4 pixels
    // clear.
    const double smallPoBaseline = baseline + 4 + smallCap;
    const double smallKuBaseline = top - 4;
    const double smallPoX = kuCentre - sm.horizontalAdvance(QStringLiteral("PO")) / 2;
    const double smallKuX = poCentre - sm.horizontalAdvance(QStringLiteral("KU")) / 2;

    // Over the pair KUSTI's head travels to POLKEE, under it POLKEE's comes back: one broken ring
    // through both heads.
    const QPointF centre((kuCentre + poCentre) / 2, (top + baseline) / 2);
    const QPointF upperTip(poCentre - 3, smallKuBaseline - smallCap - 3);
    const QPointF toTip = upperTip - centre;
    // The ring's radius is not chosen but follows from the upper tip, which has to end just above
    // the small KU. Moving that text or the big words therefore moves both arrows.
    const double radius = std::hypot(toTip.x(), toTip.y());
    const double tipDeg = std::atan2(-toTip.y(), toTip.x()) * 180 / M_PI;
    drawArcArrow(p, centre, radius, 160, tipDeg);
    // Both angles are those of the first arrow less 180 degrees, so this is the same arrow given
    // half a turn about the centre. With a tip at 50 degrees the arcs run from 160 to 50 and from
    // -20 to -130, with gaps of 70 degrees between.
    drawArcArrow(p, centre, radius, -20, tipDeg - 180);

    // The heads in their old places are faint and the small swapped ones solid. The letters come
    // after the arrows and so lie over them.
    drawLetters(p, textPath(big, x0, baseline, QStringLiteral("KU")), 0.3);
    drawLetters(p, textPath(big, x0 + kuWidth, baseline, QStringLiteral("STI")), 1.0);
    drawLetters(p, textPath(big, x1, baseline, QStringLiteral("PO")), 0.3);
    drawLetters(p, textPath(big, x1 + poWidth, baseline, QStringLiteral("LKEE")), 1.0);
    drawLetters(p, textPath(small, smallPoX, smallPoBaseline, QStringLiteral("PO")), 1.0);
    drawLetters(p, textPath(small, smallKuX, smallKuBaseline, QStringLiteral("KU")), 1.0);
    p.end();
    return img;
}

} // namespace

int main(int argc, char** argv) {
    // A wrong call returns 2, while a failure during the work ends with 1 through fail().
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen <output directory>\n");
        return 2;
    }
    // Text needs a font engine, and that needs an application object; no display is wanted.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must come after the platform is set, since Qt reads that variable when the application
    // object is made.
    QGuiApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir))
        fail("cannot create " + dir.toStdString());

    // False because the icon's black is the same colour as the transparent one passed here; with
    // the check on, the first black pixel would stop the program.
    const QImage icon = quantised(iconGrid().toImage(0x000000, false));
    save(icon, dir, "icon.png", 32, 32);
    saveThemeIcons(icon, dir);
    saveScalableIcon(icon, dir);
    saveGlyph(gears(), kMagenta, dir, "muunnanappi.png", 20, 20);
    saveGlyph(clearGlyph(), kSilver, dir, "tyhjenna.png", 17, 17);
    saveGlyph(openIntoFolder(), kSilver, dir, "BitBtn1.png", 18, 19);
    // The greyed half is made from the same drawing, so a change to the glyph shows in both
    // halves.
    saveGlyph(sideBySide(addToList(), greyed(addToList())), kOlive, dir, "BitBtn2.png", 32, 16);
    saveGlyph(sideBySide(removeFromList(), greyed(removeFromList())), kOlive, dir, "BitBtn3.png", 32, 16);
    saveGlyph(sideBySide(downAndUp(), greyed(downAndUp())), kOlive, dir, "BitBtn4.png", 40, 20);
    saveGlyph(sideBySide(rightAndLeft(), greyed(rightAndLeft())), kOlive, dir, "BitBtn5.png", 40, 20);
    saveGlyph(outOfFolder(), kSilver, dir, "BitBtn6.png", 19, 19);
    saveGlyph(sideBySide(diskette(), shadowedOutline(disketteOutline())), kOlive, dir, "BitBtn7.png", 32, 16);
    saveGlyph(sideBySide(newSheet(), greyed(newSheet())), kOlive, dir, "BitBtn8.png", 32, 16);
    // Saved without quantised(): the smoothed edges and faint letters need colours outside the 16
    // of the palette.
    save(spoonerismPicture(), dir, "velmokuva.png", 201, 201);
    return 0;
}
