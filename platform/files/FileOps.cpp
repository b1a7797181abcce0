/*
 * Wraps the system's file calls so that a test can plan a failure, a short write or an action for
 * one of them. An operation that has a Step first calls injected(), which runs a due action and
 * then hands over a due failure; with an error set, the operation returns before its own system
 * call. One failure and one action can wait at a time, in nextFailure and nextAction, and setting
 * another replaces the one waiting. writeAll goes through write, so each of its rounds counts as a
 * call of Step::Write.
 */
#include "platform/files/FileOps.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <utility>

namespace plat::fileops {
namespace {

struct Failure {
    Step step;
    int error; // 0: a short write of `shortBytes`
    std::size_t shortBytes;
    int skip;
};
std::optional<Failure> nextFailure;

struct Action {
    Step step;
    std::function<void()> action;
    int skip;
};
std::optional<Action> nextAction;

// Runs the action the test aid put before this call of step, if any.
void before(Step step) {
    if (!nextAction || nextAction->step != step)
        return;
    if (nextAction->skip > 0) {
        --nextAction->skip;
        return;
    }
    // Taken out and cleared before it runs, so that an action which calls these operations is not
    // started again by them, and one it sets for later is not lost.
    const std::function<void()> action = std::move(nextAction->action);
    nextAction.reset();
    action();
}

// The failure the test aid set for this call of step, consumed; errno is set for an error. Reads
// may come from several threads at once.
std::optional<Failure> injected(Step step) {
    // Recursive, because the action runs with the lock held and may call an operation that comes
    // back here on the same thread.
    static std::recursive_mutex guard;
    const std::lock_guard lock(guard);
    // Comes before the look at nextFailure, so a failure that the action sets can already hit this
    // call.
    before(step);
    if (!nextFailure || nextFailure->step != step)
        return std::nullopt;
    // Only calls of the same step count down: with skip 2, two go through and the third fails.
    if (nextFailure->skip > 0) {
        --nextFailure->skip;
        return std::nullopt;
    }
    const Failure failure = *nextFailure;
    nextFailure.reset();
    if (failure.error != 0)
        errno = failure.error;
    return failure;
}

template <class Call> auto retryOnInterrupt(Call&& call) {
    for (;;) {
        const auto result = call();
        // errno is looked at only after a negative result, since a successful call may leave an
        // old EINTR in it.
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

} // namespace

void setNextFailure(Step step, int error, int skip) {
    nextFailure = Failure{step, error, 0, skip};
}

void setNextShortWrite(std::size_t bytes, int skip) {
    nextFailure = Failure{Step::Write, 0, bytes, skip};
}

void runBeforeNext(Step step, std::function<void()> action, int skip) {
    nextAction = Action{step, std::move(action), skip};
}

bool dropNextFailure() {
    // Both are cleared before the results are joined; a single || expression would leave the
    // action waiting whenever there was a failure.
    const bool failure = std::exchange(nextFailure, std::nullopt).has_value();
    const bool action = std::exchange(nextAction, std::nullopt).has_value();
    return failure || action;
}

void failWritesPastTheSizeLimit() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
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

long long readAt(int fd, char* buffer, std::size_t size, long long offset) {
    if (injected(Step::Read))
        return -1;
    return retryOnInterrupt([&] { return ::pread(fd, buffer, size, static_cast<off_t>(offset)); });
}

long long write(int fd, const char* data, std::size_t size) {
    if (const auto failure = injected(Step::Write)) {
        if (failure->error != 0)
            return -1;
        // The shortened write really reaches the file, so the count returned matches what is
        // there.
        size = std::min(size, failure->shortBytes);
    }
    return retryOnInterrupt([&] { return ::write(fd, data, size); });
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const long long written = fileops::write(fd, data, size);
        if (written < 0)
            return false;
        // Without this the loop would go round for ever on a write that takes nothing. Such a
        // write reports no error, so errno is set here for the caller.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        // Moves past what was taken: if 4 of 10 bytes went out, the next round offers the
        // remaining 6.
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

// Has no Step and drops the result, so a failure here goes unnoticed by the caller. To
// sync_file_range a size of 0 means up to the end of the file.
void startWriteback(int fd, std::size_t offset, std::size_t size) {
    (void)::sync_file_range(fd, static_cast<off64_t>(offset), static_cast<off64_t>(size),
                            SYNC_FILE_RANGE_WRITE);
}

bool rename(const std::string& from, const std::string& to) {
    if (injected(Step::Rename))
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Shares Step::Rename with rename and exchange, so a skip counts calls of all three together.
bool renameNoReplace(const std::string& from, const std::string& to) {
    if (injected(Step::Rename))
        return false;
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool exchange(const std::string& a, const std::string& b) {
    if (injected(Step::Rename))
        return false;
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

bool flushFolder(const std::string& folder) {
    if (injected(Step::FolderFlush))
        return false;
    // Opened directly and not through open() above, so that a failure planned for Step::Open is
    // not used up here.
    const int fd =
        retryOnInterrupt([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return false;
    // A file system that cannot flush a folder (EINVAL) keeps its entries by its own means.
    const bool ok = retryOnInterrupt([&] { return ::fsync(fd); }) == 0 || errno == EINVAL;
    // Kept across the close, which may change errno, so that the caller sees why the flush failed.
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
