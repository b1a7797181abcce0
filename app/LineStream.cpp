#include "app/LineStream.h"

#include "platform/files/FileOps.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace velmo {
namespace {

// Where c first stands in data from `from` on; data.size() when nowhere.
std::size_t find(std::string_view data, std::size_t from, char c) {
    const void* p = std::memchr(data.data() + from, c, data.size() - from);
    return p ? static_cast<std::size_t>(static_cast<const char*>(p) - data.data()) : data.size();
}

bool continues(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where a line of more than maxLine bytes is cut: at maxLine, or before a UTF-8 character that the
// cut would part, so that a line of valid UTF-8 stays valid.
std::size_t cutAt(const std::string& line, std::size_t maxLine) {
    if (!continues(line[maxLine]))
        return maxLine;
    for (std::size_t back = 1; back <= 3 && back <= maxLine; ++back) {
        const auto c = static_cast<unsigned char>(line[maxLine - back]);
        if (!continues(static_cast<char>(c)))
            return c >= 0xC0 ? maxLine - back : maxLine;
    }
    return maxLine;
}

// The bytes read, into lines, whatever the reads' borders part: a CR LF, a character, a line.
// Each whole line goes into the block followed by '\n' (no line holds a CR or LF of its own), the
// input's last without it when it has no line end.
class LineSplitter {
public:
    explicit LineSplitter(std::size_t maxLine) : maxLine_(maxLine) {}

    void feed(std::string_view data, std::string& block) {
        std::size_t at = 0;
        if (afterCR_ && !data.empty()) {
            afterCR_ = false;
            if (data.front() == '\n')
                at = 1;
        }
        // The next LF and CR from at, each searched for again once passed: a file of one kind
        // of line end is searched once for the other.
        std::size_t lf = find(data, at, '\n'), cr = find(data, at, '\r');
        while (at < data.size()) {
            if (lf < at)
                lf = find(data, at, '\n');
            if (cr < at)
                cr = find(data, at, '\r');
            const std::size_t end = std::min(lf, cr);
            take(data.substr(at, end - at));
            if (end == data.size())
                return;
            endLine(block);
            at = end + 1;
            if (data[end] == '\r' && at == data.size())
                afterCR_ = true;
            else if (data[end] == '\r' && data[at] == '\n')
                ++at;
        }
    }

    // The last line, when the input ends without a line end.
    void finish(std::string& block) {
        if (line_.empty())
            return;
        endLine(block);
        block.pop_back();
    }

    std::uint64_t lines() const { return lines_; }
    std::uint64_t firstCutLine() const { return firstCutLine_; }

private:
    void take(std::string_view part) {
        if (cutting_)
            return;
        // One byte past the limit tells whether the line is longer and where a character starts.
        line_.append(part.substr(0, maxLine_ + 1 - line_.size()));
        if (line_.size() <= maxLine_)
            return;
        line_.resize(cutAt(line_, maxLine_));
        cutting_ = true;
        if (firstCutLine_ == 0)
            firstCutLine_ = lines_ + 1;
    }

    void endLine(std::string& block) {
        block += line_;
        block += '\n';
        line_.clear();
        cutting_ = false;
        ++lines_;
    }

    const std::size_t maxLine_;
    std::string line_;
    bool afterCR_ = false;
    bool cutting_ = false;
    std::uint64_t lines_ = 0;
    std::uint64_t firstCutLine_ = 0;
};

// Blocks of lines converted on several threads and written in their order by a thread of its
// own. A block's output stays until every block before it is written; its input's size counts
// against the bound until then, as the output grows with it.
class OrderedBlocks {
public:
    OrderedBlocks(const LineStreamOptions& options, const std::function<LineConverter()>& makeConverter,
                  int output)
        : options_(options), makeConverter_(makeConverter), output_(output) {
        writer_ = std::jthread([this] { write(); });
        for (unsigned i = 0; i < std::max(1u, options.threads); ++i)
            workers_.emplace_back([this] { work(); });
    }

    ~OrderedBlocks() { finish(); }

    // Waits for room; false once a write has failed.
    bool push(std::string block) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] {
            return failed_ || slots_.empty() ||
                   (pending_ + block.size() <= options_.pendingBytes &&
                    slots_.size() < options_.pendingBlocks);
        });
        if (failed_)
            return false;
        pending_ += block.size();
        const std::size_t size = block.size();
        slots_.push_back({std::move(block), {}, size, false});
        work_.notify_one();
        return true;
    }

    // Waits until every block is written; false when a write failed.
    bool finish() {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        work_.notify_all();
        written_.notify_all();
        workers_.clear();
        if (writer_.joinable())
            writer_.join();
        const std::lock_guard lock(mutex_);
        return !failed_;
    }

private:
    struct Slot {
        std::string lines;
        std::string output;
        std::size_t size = 0;
        bool done = false;
    };

    void work() {
        LineConverter convert;
        for (;;) {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [&] { return failed_ || taken_ < first_ + slots_.size() || closed_; });
            if (failed_ || taken_ == first_ + slots_.size())
                return;
            const std::size_t index = taken_++;
            // A deque keeps its elements in place as others come and go, and this one stays until
            // it is written.
            Slot& slot = slots_[index - first_];
            lock.unlock();
            if (!convert)
                convert = makeConverter_();
            std::string output;
            std::string_view lines = slot.lines;
            for (bool first = index == 0; !lines.empty(); first = false) {
                const std::size_t end = lines.find('\n');
                convert(lines.substr(0, end), {first, end != std::string_view::npos}, output);
                lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
            }
            lock.lock();
            slot.output = std::move(output);
            std::string().swap(slot.lines);
            slot.done = true;
            if (index == first_)
                written_.notify_one();
        }
    }

    void write() {
        for (;;) {
            std::unique_lock lock(mutex_);
            written_.wait(lock, [&] {
                return (!slots_.empty() && slots_.front().done) || (closed_ && slots_.empty());
            });
            if (slots_.empty())
                return;
            const std::string output = std::move(slots_.front().output);
            lock.unlock();
            const bool ok = plat::fileops::writeAll(output_, output.data(), output.size());
            lock.lock();
            if (!ok) {
                failed_ = true;
                room_.notify_all();
                work_.notify_all();
                return;
            }
            pending_ -= slots_.front().size;
            slots_.pop_front();
            ++first_;
            room_.notify_one();
            // The next block may have been done while this one was written.
        }
    }

    const LineStreamOptions options_;
    const std::function<LineConverter()>& makeConverter_;
    const int output_;
    std::mutex mutex_;
    std::condition_variable room_, work_, written_;
    std::deque<Slot> slots_;
    // The index of the block at slots_'s front, and of the next block a worker takes.
    std::size_t first_ = 0, taken_ = 0;
    std::size_t pending_ = 0;
    bool closed_ = false, failed_ = false;
    std::jthread writer_;
    std::vector<std::jthread> workers_;
};

} // namespace

LineStreamResult streamLines(int input, int output, const std::function<LineConverter()>& makeConverter,
                             const LineStreamOptions& options,
                             const std::function<void(std::uint64_t line)>& onFirstCut) {
    LineStreamResult result;
    LineSplitter splitter(std::max<std::size_t>(1, options.maxLine));
    OrderedBlocks blocks(options, makeConverter, output);
    std::string buffer(std::max<std::size_t>(1, options.readSize), '\0');
    std::string block;
    const auto handOn = [&] {
        if (block.empty())
            return true;
        const bool room = blocks.push(std::move(block));
        block.clear();
        return room;
    };
    bool told = false;
    for (;;) {
        const long long n = plat::fileops::read(input, buffer.data(), buffer.size());
        if (n < 0) {
            result.end = LineStreamResult::End::ReadFailed;
            break;
        }
        if (n == 0) {
            splitter.finish(block);
            break;
        }
        const std::string_view data(buffer.data(), static_cast<std::size_t>(n));
        bool room = true;
        for (std::size_t at = 0; room && at < data.size(); at += options.blockSize) {
            splitter.feed(data.substr(at, options.blockSize), block);
            if (block.size() >= options.blockSize)
                room = handOn();
        }
        if (!told && splitter.firstCutLine() != 0) {
            told = true;
            if (onFirstCut)
                onFirstCut(splitter.firstCutLine());
        }
        if (room && static_cast<std::size_t>(n) < buffer.size())
            room = handOn();
        if (!room) {
            result.end = LineStreamResult::End::WriteFailed;
            break;
        }
    }
    if (result.end != LineStreamResult::End::WriteFailed && !handOn())
        result.end = LineStreamResult::End::WriteFailed;
    if (!blocks.finish())
        result.end = LineStreamResult::End::WriteFailed;
    result.lines = splitter.lines();
    result.firstCutLine = splitter.firstCutLine();
    return result;
}

} // namespace velmo
