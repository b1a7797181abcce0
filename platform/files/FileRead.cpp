#include "platform/files/FileRead.h"

#include "platform/base/Exception.h"
#include "platform/base/Progress.h"
#include "platform/files/FileOps.h"
#include "platform/files/NativeName.h"

#include <algorithm>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>

namespace plat {

std::string readFile(const std::string& path, Progress* progress) {
    const std::string native = nativeName(path);
    struct stat info {};
    // Non-blocking, so that a FIFO given as a list is refused instead of waiting for a writer.
    const int fd = fileops::open(native, O_RDONLY | O_NONBLOCK);
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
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
    return bytes;
}

} // namespace plat
