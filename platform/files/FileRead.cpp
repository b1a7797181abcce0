#include "platform/files/FileRead.h"

#include "platform/base/Exception.h"
#include "platform/base/Progress.h"
#include "platform/files/FileOps.h"
#include "platform/files/NativeName.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>

namespace plat {

std::string readFile(const std::string& path, Progress* progress) {
    const std::string native = nativeName(path);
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
    // Pieces of this size, so that a long read can tell how far it is and be stopped.
    constexpr std::size_t kPiece = 16 * 1024 * 1024;
    std::string bytes;
    try {
        // The reported size is a guess: files of /proc report none and a file may grow or shrink
        // while it is read. The read goes on to the end either way.
        const auto reported = static_cast<std::size_t>(info.st_size);
        bytes.resize(reported);
        std::size_t got = 0;
        for (;;) {
            if (progress) {
                progress->check();
                progress->set(reported ? static_cast<double>(got) / static_cast<double>(reported) : 0.0);
            }
            if (got == bytes.size()) {
                char more[64 * 1024];
                const long long n = fileops::read(fd, more, sizeof more);
                if (n < 0)
                    throw Exception(format("Cannot read file %s", path));
                if (n == 0)
                    break;
                bytes.append(more, static_cast<std::size_t>(n));
                got = bytes.size();
                continue;
            }
            const long long n = fileops::read(fd, bytes.data() + got, std::min(kPiece, bytes.size() - got));
            if (n < 0)
                throw Exception(format("Cannot read file %s", path));
            if (n == 0) {
                bytes.resize(got);
                break;
            }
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

} // namespace plat
