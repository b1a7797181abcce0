#include "platform/files/FileReplace.h"

#include "platform/base/Exception.h"
#include "platform/files/FileOps.h"
#include "platform/files/NativeName.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr std::string_view kSuffix = ".velmo-tmp";

std::uint32_t fnv1a(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// Where a name in the file's folder may be at most this long.
std::size_t nameLimit(const std::string& folder) {
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    // vfat counts UTF-16 units and reports more than it takes: 255 bytes always fit.
    return limit > 0 && limit < 255 ? static_cast<std::size_t>(limit) : 255;
}

// The temporary file, opened and locked, so that two saves of one file never write into the
// same one; -1 with errno when it cannot be had.
int takeTemporary(const std::string& temp) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = fileops::open(temp, O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
        if (fd < 0)
            return -1;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EINVAL) {
            const int error = errno;
            fileops::close(fd);
            errno = error;
            return -1;
        }
        // The one we locked may have been renamed away by the save that held it: then again.
        struct stat held {};
        struct stat named {};
        if (fstat(fd, &held) == 0 && lstat(temp.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino && S_ISREG(held.st_mode))
            return fd;
        fileops::close(fd);
    }
    errno = EBUSY;
    return -1;
}

} // namespace

std::string temporaryFileName(const std::string& fileName, std::size_t maxBytes) {
    if (fileName.size() + kSuffix.size() <= maxBytes)
        return fileName + std::string(kSuffix);
    char hash[10];
    std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(fnv1a(fileName)));
    std::size_t keep = maxBytes - kSuffix.size() - 9;
    // Never cut a UTF-8 sequence in two.
    while (keep > 0 && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80)
        --keep;
    return fileName.substr(0, keep) + hash + std::string(kSuffix);
}

void replaceFile(const std::string& path, std::string_view bytes) {
    const auto cannotCreate = [&path] { return Exception(format("Cannot create file %s", path)); };
    std::string target = nativeName(path);
    if (target.empty())
        throw cannotCreate();

    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists) {
        // Renaming over a directory or a device would be wrong. Root may write any file, so
        // access(2) alone is no guide: a file with no write bit for anyone is read-only by intent.
        if (!S_ISREG(existing.st_mode) || (existing.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0)
            throw cannotCreate();
        // The link stays; the file it names gets the new content.
        if (const std::unique_ptr<char, decltype(&std::free)> real(realpath(target.c_str(), nullptr),
                                                                   &std::free);
            real)
            target = real.get();
    } else if (errno != ENOENT) {
        throw cannotCreate();
    }

    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos
                                   ? std::string(".")
                                   : (slash == 0 ? std::string("/") : target.substr(0, slash));
    const std::string fileName = slash == std::string::npos ? target : target.substr(slash + 1);
    if (fileName.empty())
        throw cannotCreate();
    const std::string temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                             temporaryFileName(fileName, nameLimit(folder));

    const int fd = takeTemporary(temp);
    if (fd < 0)
        throw cannotCreate();
    const auto fail = [&] {
        unlink(temp.c_str());
        fileops::close(fd);
        return Exception("Stream write error");
    };
    // A temporary left by a save that crashed is taken over and cut back first.
    if (ftruncate(fd, 0) != 0)
        throw fail();
    if (exists) {
        // Best effort: a file system without owners or modes (vfat) keeps its own.
        (void)!fchown(fd, existing.st_uid, existing.st_gid);
        (void)!fchmod(fd, existing.st_mode & 07777);
    }
    if (!fileops::writeAll(fd, bytes.data(), bytes.size()) || !fileops::flush(fd))
        throw fail();

    // Over an existing file the names are exchanged, so that the old content is still at hand
    // until the folder is on the disk; where the file system cannot exchange, a plain rename.
    bool exchanged = false;
    if (exists) {
        exchanged = fileops::exchange(temp, target);
        if (!exchanged && errno != EINVAL && errno != ENOSYS && errno != ENOENT && errno != EOPNOTSUPP)
            throw fail();
    }
    if (!exchanged && !fileops::rename(temp, target))
        throw fail();
    if (!fileops::flushFolder(folder)) {
        if (exchanged && fileops::exchange(temp, target)) {
            // The old content is back under its name; the new one goes with the temporary.
            throw fail();
        }
        fileops::close(fd);
        throw Exception("Stream write error");
    }
    if (exchanged)
        unlink(temp.c_str()); // the old content
    fileops::close(fd);
}

} // namespace plat
