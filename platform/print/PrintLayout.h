#pragma once
// The page layout of the printer text device: written characters in, text runs at device-pixel
// positions and page breaks out. Pure logic: it measures text through TextMeasure and puts it on
// paper through PageSurface; it knows nothing of printers, fonts or Qt.

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Sizes of Windows-1252 text in the current font, in device pixels.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int width(std::string_view text) const = 0;
    virtual int height(std::string_view text) const = 0;
    virtual int averageCharWidth() const = 0;
    // Ascent plus descent.
    virtual int fullCharHeight() const = 0;
};

class PageSurface {
public:
    virtual ~PageSurface() = default;
    // Text whose top-left corner is at (x, y) of the printable area.
    virtual void drawText(int x, int y, std::string_view text) = 0;
    // Ends the current page and starts the next.
    virtual void newPage() = 0;
};

class PrintLayout {
public:
    // Characters are buffered and handed to the layout in pieces of at most this many.
    static constexpr std::size_t kBufferSize = 128;

    // width and height: the printable area in device pixels. Starts at (0, 0) on the current page.
    PrintLayout(const TextMeasure& measure, PageSurface& surface, int width, int height);

    void write(std::string_view text);
    // Hands the buffered characters to the layout; a line end does this too.
    void flush();
    // A whole line: the text, a carriage return and a line feed.
    void writeLine(std::string_view text);

    int x() const { return x_; }
    int y() const { return y_; }
    int lineHeight() const { return h_; }

private:
    void lay(std::string_view piece);
    void printText(std::string_view text);
    void tab();
    void newLine();
    void newPage();

    const TextMeasure& measure_;
    PageSurface& surface_;
    int width_;
    int height_;
    int x_ = 0;
    int y_ = 0;
    int h_ = 0; // height of the current line; 0 while nothing is printed on it
    std::string buffer_;
};

} // namespace plat
