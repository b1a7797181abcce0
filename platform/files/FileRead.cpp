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
#include <thread>
#include <vector>

namespace plat {
namespace {

// Pieces of this size, so that a long read can tell how far it is and be stopped, and so that
// several threads can read at once: the copying from the system's cache and the first touch of
// fresh memory are what a read of a cached file costs.
constexpr std::size_t kPiece = 8 * 1024 * 1024;
constexpr std::size_t kMaxThreads = 8;

std::size_t usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Fills bytes from the start of the file, piece by piece on several threads; the calling thread
// alone tells progress. A file shorter than bytes has changed since its size was taken.
void readInPieces(int fd, Bytes& bytes, const std::string& path, Progress* progress) {
    const std::size_t size = bytes.size();
    const std::size_t pieces = (size + kPiece - 1) / kPiece;
    std::atomic<std::size_t> next{0}, done{0};
    std::atomic<bool> failed{false}, stop{false};
    const auto readPieces = [&](bool tells) {
        for (std::size_t i; !stop && (i = next++) < pieces;) {
            if (tells && progress) {
                progress->check();
                progress->set(static_cast<double>(done) / static_cast<double>(size));
            }
            const std::size_t end = std::min(size, (i + 1) * kPiece);
            for (std::size_t at = i * kPiece; at < end;) {
                const long long n =
                    fileops::readAt(fd, bytes.data() + at, end - at, static_cast<long long>(at));
                if (n <= 0) {
                    failed = stop = true;
                    return;
                }
                at += static_cast<std::size_t>(n);
            }
            done += end - i * kPiece;
        }
    };
    {
        std::vector<std::jthread> helpers;
        const std::size_t threads = std::min({pieces, usableCores(), kMaxThreads});
        try {
            for (std::size_t t = 1; t < threads; ++t)
                helpers.emplace_back(readPieces, false);
            readPieces(true);
        } catch (...) {
            stop = true;
            throw;
        }
    }
    if (failed)
        throw Exception(format("Cannot read file %s", path));
}

} // namespace

Bytes readFileBytes(const FilePath& file, Progress* progress) {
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
    Bytes bytes;
    try {
        // The reported size is a guess: files of /proc report none and a file may grow or shrink
        // while it is read. The read goes on to the end either way.
        const auto reported = static_cast<std::size_t>(info.st_size);
        bytes = Bytes(reported);
        readInPieces(fd, bytes, path, progress);
        // Whatever lies past the reported size.
        for (std::size_t got = reported;;) {
            if (progress)
                progress->check();
            char more[64 * 1024];
            const long long n = fileops::readAt(fd, more, sizeof more, static_cast<long long>(got));
            if (n < 0)
                throw Exception(format("Cannot read file %s", path));
            if (n == 0)
                break;
            bytes.resize(got + static_cast<std::size_t>(n));
            std::memcpy(bytes.data() + got, more, static_cast<std::size_t>(n));
            got += static_cast<std::size_t>(n);
        }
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
        (info.st_size != 0 && bytes.size() != static_cast<std::size_t>(info.st_size)))
        throw Exception(format("Cannot read file %s", path));
    return bytes;
}

std::string readFile(const FilePath& path, Progress* progress) {
    const Bytes bytes = readFileBytes(path, progress);
    return std::string(bytes.data(), bytes.size());
}

} // namespace plat
