/*
 * Turns a stream of characters into positioned text runs and page breaks. write gathers characters
 * and flush passes them to lay, which splits them at control characters and moves the shared
 * position x_, y_ and line height h_. The position outlives each piece, so a line may span
 * several.
 */
#include "platform/print/PrintLayout.h"

#include <algorithm>
#include <cstdint>

namespace plat {
namespace {

constexpr char kTab = 9;
constexpr char kLineFeed = 10;
constexpr char kFormFeed = 12;
constexpr char kReturn = 13;

bool isControl(char c) {
    return c == kTab || c == kLineFeed || c == kFormFeed || c == kReturn;
}

} // namespace

PrintLayout::PrintLayout(const TextMeasure& measure, PageSurface& surface, int width, int height)
    : measure_(measure), surface_(surface), width_(width), height_(height) {
    buffer_.reserve(kBufferSize);
}

// A text of 300 characters written to an empty buffer is laid out as 128 and 128, and 44 wait for
// a flush.
void PrintLayout::write(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = std::min(kBufferSize - buffer_.size(), text.size());
        buffer_.append(text.substr(0, n));
        text.remove_prefix(n);
        if (buffer_.size() == kBufferSize)
            flush();
    }
}

void PrintLayout::flush() {
    if (buffer_.empty())
        return;
    const std::string piece = std::move(buffer_);
    buffer_.clear();
    lay(piece);
}

void PrintLayout::writeLine(std::string_view text) {
    write(text);
    write("\r\n");
    flush();
}

void PrintLayout::lay(std::string_view piece) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        if (!isControl(c))
            continue;
        printText(piece.substr(start, i - start));
        start = i + 1;
        switch (c) {
        case kTab:
            tab();
            break;
        case kLineFeed:
            newLine();
            break;
        case kFormFeed:
            newPage();
            break;
        default: // a carriage return leaves the position where it is
            break;
        }
    }
    printText(piece.substr(start));
}

void PrintLayout::printText(std::string_view text) {
    while (!text.empty()) {
        std::size_t n = text.size();
        int w = measure_.width(text.substr(0, n));
        // Shortens the run until it fits. If nothing fits behind earlier text, n reaches 0,
        // nothing is drawn, and the loop tries again on a new line.
        while (n > 0 && x_ + w > width_) {
            --n;
            w = measure_.width(text.substr(0, n));
        }
        // A character wider than the whole line goes on it alone rather than starting new
        // lines for ever.
        if (n == 0 && x_ == 0) {
            n = 1;
            w = measure_.width(text.substr(0, 1));
        }
        if (n > 0) {
            const std::string_view part = text.substr(0, n);
            const int partHeight = measure_.height(part);
            if (h_ < partHeight)
                h_ = partHeight + 2;
            surface_.drawText(x_, y_, part);
        }
        text.remove_prefix(n);
        if (!text.empty())
            newLine();
        else
            x_ += w;
    }
}

void PrintLayout::tab() {
    const int t = 8 * static_cast<std::uint16_t>(measure_.averageCharWidth());
    if (t == 0)
        return;
    // Goes to the next multiple of t. With t = 80, x_ 0 and 5 both give 80, and 80 gives 160.
    x_ = x_ + t - ((x_ + t + 1) % t) + 1;
    if (x_ > width_)
        newLine();
}

void PrintLayout::newLine() {
    x_ = 0;
    y_ += h_ != 0 ? h_ : measure_.fullCharHeight();
    // With h_ 22 and height_ 1000, a new page starts once y_ passes 956. On an empty line h_ is 0,
    // so the limit is the full height.
    if (y_ > height_ - 2 * h_)
        newPage();
    h_ = 0;
}

void PrintLayout::newPage() {
    x_ = 0;
    y_ = 0;
    surface_.newPage();
}

} // namespace plat
