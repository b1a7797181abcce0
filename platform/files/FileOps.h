#pragma once
// The file operations under the list files: open, read, write, flush, rename and the flush of a
// folder, on the file system's own names (bytes as the kernel takes them). Each reports failure
// through errno and never throws. One small layer, so that a test can make any step fail, stop
// short, or have something happen just before it.

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

namespace plat::fileops {

enum class Step { Open, Read, Write, Flush, Rename, FolderFlush };

// Test aid: the call of step after the next `skip` successful ones fails with the errno value
// `error`, without touching any file; consumed once. A read or write failing midway is `skip`
// calls of that step going through first.
void setNextFailure(Step step, int error, int skip = 0);
// Test aid: the write after the next `skip` ones writes at most `bytes` bytes and says so, as
// write(2) may when a disk fills or a signal comes; consumed once.
void setNextShortWrite(std::size_t bytes, int skip = 0);
// Test aid: action runs just before the call of step after the next `skip` ones (another
// program's move at that moment); consumed once, before action runs.
void runBeforeNext(Step step, std::function<void()> action, int skip = 0);
// Test aid: discards a failure, short write or action not yet taken and says whether there was one.
bool dropNextFailure();

// Once, as the program starts: a write past the file-size limit (ulimit -f) fails with EFBIG, as
// any write that fails does, where the system would otherwise end the program (SIGXFSZ).
void failWritesPastTheSizeLimit();

// open(2), EINTR retried; O_CLOEXEC always added. A descriptor, or -1.
int open(const std::string& path, int flags, mode_t mode = 0);
// Up to size bytes, EINTR retried: the count read (0 at the end), or -1.
long long read(int fd, char* buffer, std::size_t size);
// As read, from the given offset, leaving the file's position (pread(2)); one file can be read on
// several threads at once. The Read step of the test aids.
long long readAt(int fd, char* buffer, std::size_t size, long long offset);
// One write(2), EINTR retried: the count written, which may be less than size, or -1.
long long write(int fd, const char* data, std::size_t size);
// All of data, however many calls it takes; a write that stops short (a full disk) is ENOSPC.
bool writeAll(int fd, const char* data, std::size_t size);
// The file's bytes and size on the disk (fdatasync).
bool flush(int fd);
// Best effort: the disk starts taking the bytes [offset, offset + size) now, so that the flush
// after the last write has less to wait for.
void startWriteback(int fd, std::size_t offset, std::size_t size);
bool rename(const std::string& from, const std::string& to);
// A rename that fails with EEXIST when `to` exists; EINVAL where the file system cannot tell.
bool renameNoReplace(const std::string& from, const std::string& to);
// Swaps two names atomically; EINVAL where the file system cannot (vfat, NFS, ...).
bool exchange(const std::string& a, const std::string& b);
// The folder's entries on the disk, so that a rename in it survives a power cut.
bool flushFolder(const std::string& folder);
void close(int fd);

} // namespace plat::fileops
