#include "platform/files/FileRead.h"

#include "platform/base/Exception.h"
#include "platform/base/Progress.h"
#include "platform/files/FileOps.h"
#include "platform/files/NativeName.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sched.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <vector>

namespace plat {
namespace {

// Pieces of up to this size, so that a long read can tell how far it is and be stopped, and so
// that several threads can read at once: the copying from the system's cache and the first touch
// of fresh memory are what a read of a cached file costs.
constexpr std::size_t kPiece = 8 * 1024 * 1024;
constexpr std::size_t kSmallestPiece = 1024 * 1024;
constexpr std::size_t kMaxThreads = 8;
// A text is read in windows that start at this size and double up to the largest, so that the
// memory it takes follows what lies before its end (a sparse file of gigabytes of NULs costs one
// window).
constexpr std::size_t kFirstWindow = 4 * kPiece;
constexpr std::size_t kLargestWindow = 128 * kPiece;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::size_t usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

struct SpanRead {
    std::size_t read = 0;    // bytes from the span's start on, without a gap
    std::size_t nul = kNone; // where the first NUL lies, from the span's start, when looked for
    bool failed = false;
};

// Reads the size bytes at offset `from` of the file to out + from, piece by piece on several
// threads; the calling thread alone tells progress (of total). Stops at the end of the file, and
// at the first NUL when findNul; a piece that one of these ends is the last one read.
SpanRead readSpan(int fd, char* out, std::size_t from, std::size_t size, std::size_t total, bool findNul,
                  Progress* progress) {
    // Pieces of a small span are smaller, so that it too is read on every thread.
    const std::size_t piece = std::clamp(size / kMaxThreads, kSmallestPiece, kPiece);
    const std::size_t pieces = (size + piece - 1) / piece;
    std::vector<std::size_t> got(pieces, 0), nul(pieces, kNone);
    std::atomic<std::size_t> next{0}, done{0}, last{pieces};
    std::atomic<bool> failed{false}, stop{false};
    const auto endAt = [&last](std::size_t end) {
        for (std::size_t now = last; end < now && !last.compare_exchange_weak(now, end);) {
        }
    };
    const auto readPieces = [&](bool tells) {
        for (std::size_t i; !stop && (i = next++) < last;) {
            if (tells && progress) {
                progress->check();
                progress->set(static_cast<double>(from + done) / static_cast<double>(total));
            }
            const std::size_t begin = from + i * piece, end = from + std::min(size, (i + 1) * piece);
            std::size_t at = begin;
            while (at < end) {
                const long long n = fileops::readAt(fd, out + at, end - at, static_cast<long long>(at));
                if (n < 0) {
                    failed = stop = true;
                    return;
                }
                if (n == 0)
                    break;
                at += static_cast<std::size_t>(n);
            }
            got[i] = at - begin;
            if (const void* p = findNul ? std::memchr(out + begin, '\0', got[i]) : nullptr)
                nul[i] = static_cast<std::size_t>(static_cast<const char*>(p) - (out + begin));
            if (at < end || nul[i] != kNone)
                endAt(i + 1);
            done += got[i];
        }
    };
    {
        std::vector<std::jthread> helpers;
        const std::size_t threads = std::min({pieces, usableCores(), kMaxThreads});
        try {
            try {
                for (std::size_t t = 1; t < threads; ++t)
                    helpers.emplace_back(readPieces, false);
            } catch (const std::system_error&) {
                // No room for another thread's stack: the read goes on with the threads it has.
            }
            readPieces(true);
        } catch (...) {
            stop = true;
            throw;
        }
    }
    SpanRead result;
    result.failed = failed;
    for (std::size_t i = 0; i < pieces; ++i) {
        if (nul[i] != kNone) {
            result.nul = result.read + nul[i];
            break;
        }
        result.read += got[i];
        if (got[i] < std::min(size - i * piece, piece))
            break;
    }
    return result;
}

} // namespace

Bytes readFileBytes(const FilePath& file, Progress* progress, ReadTo to) {
    const std::string& native = file.native();
    const std::string path = file.text(); // as the messages name it
    struct stat info {};
    // Non-blocking, so that a FIFO given as a list is refused instead of waiting for a writer.
    const int fd = fileops::open(native, O_RDONLY | O_NONBLOCK);
    // Shared, not waiting: other readers are welcome, a program that holds the file locked to
    // write it (or a save under way) is not waited for. A file system without flock reads anyway.
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        (flock(fd, LOCK_SH | LOCK_NB) != 0 && errno != ENOLCK && errno != EINVAL)) {
        if (fd >= 0)
            fileops::close(fd);
        throw Exception(format("Cannot open file %s", path));
    }
    struct Closer {
        int fd;
        ~Closer() { fileops::close(fd); }
    } closer{fd};
    const auto cannotRead = [&path] { return Exception(format("Cannot read file %s", path)); };
    const bool toNul = to == ReadTo::FirstNul;
    Bytes bytes;
    std::size_t got = 0;
    bool nulMet = false;
    try {
        // The reported size is a guess: files of /proc report none and a file may grow or shrink
        // while it is read. The read goes on to the end either way. A whole file takes its
        // room at once, so that one too large for memory fails before anything is read; a text
        // goes by windows.
        const auto reported = static_cast<std::size_t>(info.st_size);
        for (std::size_t window = toNul ? kFirstWindow : reported; got < reported;
             window = std::min(window * 2, kLargestWindow)) {
            const std::size_t want = std::min(window, reported - got);
            bytes.resize(got + want);
            const SpanRead span = readSpan(fd, bytes.data(), got, want, reported, toNul, progress);
            if (span.failed)
                throw cannotRead();
            if (span.nul != kNone) {
                got += span.nul;
                nulMet = true;
                break;
            }
            got += span.read;
            // The file ended early: cut short meanwhile, which the check below tells.
            if (span.read < want)
                break;
        }
        // Whatever lies past the reported size.
        while (!nulMet && got >= reported) {
            if (progress)
                progress->check();
            char more[64 * 1024];
            const long long n = fileops::readAt(fd, more, sizeof more, static_cast<long long>(got));
            if (n < 0)
                throw cannotRead();
            if (n == 0)
                break;
            auto take = static_cast<std::size_t>(n);
            if (const void* p = toNul ? std::memchr(more, '\0', take) : nullptr) {
                take = static_cast<std::size_t>(static_cast<const char*>(p) - more);
                nulMet = true;
            }
            bytes.resize(got + take);
            std::memcpy(bytes.data() + got, more, take);
            got += take;
        }
        bytes.resize(got);
    } catch (const std::bad_alloc&) {
        throw Exception("Out of memory");
    } catch (const std::length_error&) {
        throw Exception("Out of memory");
    }
    // A program that cut or rewrote the file meanwhile would leave a mix of its old and new
    // bytes. Files that report no size (those of /proc) are taken as read.
    struct stat after {};
    if (fstat(fd, &after) != 0 || after.st_size != info.st_size ||
        after.st_mtim.tv_sec != info.st_mtim.tv_sec || after.st_mtim.tv_nsec != info.st_mtim.tv_nsec ||
        (info.st_size != 0 && !nulMet && got != static_cast<std::size_t>(info.st_size)))
        throw cannotRead();
    return bytes;
}

std::string readFile(const FilePath& path, Progress* progress) {
    const Bytes bytes = readFileBytes(path, progress);
    return std::string(bytes.data(), bytes.size());
}

} // namespace plat
