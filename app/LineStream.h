#pragma once
// Lines streamed from one descriptor to another through the file layer: read in buffers, handed
// to several threads in blocks of lines, each line made into its output there, and the outputs
// written in the lines' order. Memory stays bounded whatever the input's size: the reader waits
// while the blocks in flight hold enough input, and no line is held longer than maxLine. It knows
// nothing of what a line becomes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velmo {

struct LineStreamOptions {
    // Threads that make the lines' outputs.
    unsigned threads = 4;
    // Bytes asked of one read.
    std::size_t readSize = 64 * 1024;
    // A block is handed on once its lines hold this many bytes, or when a read found no more
    // waiting (so that lines typed at a terminal are answered at once).
    std::size_t blockSize = 16 * 1024;
    // The input bytes of the blocks read and not yet written, beyond which the reader waits (one
    // block alone always goes); and their count.
    std::size_t pendingBytes = 128 * 1024;
    std::size_t pendingBlocks = 16;
    // A longer line is cut to its first maxLine bytes (less the start of a UTF-8 character the
    // cut would part), and its rest is read past: no line, however long, is held whole.
    std::size_t maxLine = 1024 * 1024;
};

// Where a line stands: whether it is the input's first (where a byte order mark may stand), and
// whether a line end follows it (only the input's last line may lack one).
struct LinePlace {
    bool first = false;
    bool ended = true;
};

// Appends the output of one line (its bytes without the line end) to out.
using LineConverter = std::function<void(std::string_view line, LinePlace place, std::string& out)>;

struct LineStreamResult {
    enum class End { Done, ReadFailed, WriteFailed };
    End end = End::Done;
    // The lines read whole (a line cut to maxLine counts).
    std::uint64_t lines = 0;
    // The number (from 1) of the first line cut to maxLine; 0 for none.
    std::uint64_t firstCutLine = 0;
};

// Reads input to its end, a line ending at CR, LF or CR LF, and writes each line's output to
// output in order. Each thread makes its converter (makeConverter) before its first line. A read
// that fails ends the stream once the lines read before it are written; a write that fails ends
// it at once, without reading on. onFirstCut hears of the first line cut, when it is read.
LineStreamResult streamLines(int input, int output, const std::function<LineConverter()>& makeConverter,
                             const LineStreamOptions& options = {},
                             const std::function<void(std::uint64_t line)>& onFirstCut = {});

} // namespace velmo
