#include "platform/files/FileOps.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <utility>

namespace plat::fileops {
namespace {

struct Failure {
    Step step;
    int error;
    int skip;
};
std::optional<Failure> nextFailure;

// True when the test aid says this call of step fails; errno is then set.
bool injected(Step step) {
    if (!nextFailure || nextFailure->step != step)
        return false;
    if (nextFailure->skip > 0) {
        --nextFailure->skip;
        return false;
    }
    errno = nextFailure->error;
    nextFailure.reset();
    return true;
}

template <class Call> auto retryOnInterrupt(Call&& call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

} // namespace

void setNextFailure(Step step, int error, int skip) {
    nextFailure = Failure{step, error, skip};
}

bool dropNextFailure() {
    return std::exchange(nextFailure, std::nullopt).has_value();
}

int open(const std::string& path, int flags, mode_t mode) {
    if (injected(Step::Open))
        return -1;
    return retryOnInterrupt([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); });
}

long long read(int fd, char* buffer, std::size_t size) {
    if (injected(Step::Read))
        return -1;
    return retryOnInterrupt([&] { return ::read(fd, buffer, size); });
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        if (injected(Step::Write))
            return false;
        const ssize_t written = retryOnInterrupt([&] { return ::write(fd, data, size); });
        if (written < 0)
            return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool flush(int fd) {
    if (injected(Step::Flush))
        return false;
    return retryOnInterrupt([&] { return ::fdatasync(fd); }) == 0;
}

bool rename(const std::string& from, const std::string& to) {
    if (injected(Step::Rename))
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool exchange(const std::string& a, const std::string& b) {
    if (injected(Step::Rename))
        return false;
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

bool flushFolder(const std::string& folder) {
    if (injected(Step::FolderFlush))
        return false;
    const int fd =
        retryOnInterrupt([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return false;
    // A file system that cannot flush a folder (EINVAL) keeps its entries by its own means.
    const bool ok = retryOnInterrupt([&] { return ::fsync(fd); }) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

void close(int fd) {
    // Linux frees the descriptor even when close reports an error; the data's fate was told by
    // the flush before it.
    ::close(fd);
}

} // namespace plat::fileops
