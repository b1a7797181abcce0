#include "platform/files/FileReplace.h"

#include "platform/base/Exception.h"
#include "platform/files/FileOps.h"
#include "platform/files/NativeName.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {
namespace {

constexpr std::string_view kSuffix = ".velmo-tmp";
std::vector<std::string> nextTags;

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

// What the temporaries of fileName begin with, up to their tag.
std::string temporaryStem(const std::string& fileName, std::size_t maxBytes) {
    const std::size_t fixed = 1 + kTemporaryTagLength + kSuffix.size();
    if (fileName.size() + fixed <= maxBytes)
        return fileName + ".";
    char hash[10];
    std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(fnv1a(fileName)));
    std::size_t keep = maxBytes - fixed - 9;
    // Never cut a UTF-8 sequence in two.
    while (keep > 0 && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80)
        --keep;
    return fileName.substr(0, keep) + hash + ".";
}

std::string randomTag() {
    if (!nextTags.empty()) {
        std::string tag = std::move(nextTags.front());
        nextTags.erase(nextTags.begin());
        return tag;
    }
    static constexpr std::string_view kChars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char raw[kTemporaryTagLength];
    if (getrandom(raw, sizeof raw, 0) != static_cast<ssize_t>(sizeof raw)) {
        std::random_device device;
        for (unsigned char& r : raw)
            r = static_cast<unsigned char>(device());
    }
    std::string tag;
    for (const unsigned char r : raw)
        tag += kChars[r % kChars.size()];
    return tag;
}

// A descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            fileops::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An exclusive flock that does not wait; a file system without flock leaves it to chance.
bool lockExclusive(int fd) {
    return flock(fd, LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK || errno == EINVAL;
}

// The file at name, opened and locked exclusively, still the one the name gives; info holds its
// status. -1 with errno when it cannot be had: EWOULDBLOCK when another program or save holds it.
int lockCurrent(const std::string& name, struct stat& info) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Not blocking: a lease held by another program refuses at once. For writing, as NFS
        // grants an exclusive lock only then.
        Descriptor fd(fileops::open(name, O_RDWR | O_NOFOLLOW | O_NONBLOCK));
        if (fd.get() < 0 || !lockExclusive(fd.get()))
            return -1;
        struct stat named {};
        if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
            errno = EINVAL;
            return -1;
        }
        // A save that held it may have put a new file under the name meanwhile: that one then.
        if (lstat(name.c_str(), &named) == 0 && sameFile(info, named))
            return fd.release();
    }
    errno = EBUSY;
    return -1;
}

struct Temporary {
    Descriptor fd;
    std::string name;
};

// A new file of this save's own beside the list: created exclusively (never one that was there,
// never through a link), for its owner alone, and locked. False with errno when none can be had.
bool createTemporary(const std::string& folderPrefix, const std::string& stem, Temporary& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.name = folderPrefix + stem + randomTag() + std::string(kSuffix);
        temp.fd.reset(fileops::open(temp.name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
        if (temp.fd.get() < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // A save cleaning up left temporaries may have taken it in the moment between.
        struct stat held {};
        struct stat named {};
        if (lockExclusive(temp.fd.get()) && fstat(temp.fd.get(), &held) == 0 &&
            lstat(temp.name.c_str(), &named) == 0 && sameFile(held, named))
            return true;
    }
    temp.fd.reset();
    errno = EEXIST;
    return false;
}

// Removes the temporaries that saves of fileName killed midway left behind: those of ours or the
// file owner's that no save holds. Only called while the file itself is locked.
void removeLeftTemporaries(const std::string& folder, const std::string& folderPrefix,
                           const std::string& fileName, std::size_t maxBytes, uid_t fileOwner) {
    struct Closer {
        void operator()(DIR* d) const { closedir(d); }
    };
    const std::unique_ptr<DIR, Closer> dir(opendir(folder.c_str()));
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir.get())) {
        if (!isTemporaryFileName(entry->d_name, fileName, maxBytes))
            continue;
        const std::string name = folderPrefix + entry->d_name;
        const Descriptor fd(::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat held {};
        struct stat named {};
        if (fd.get() >= 0 && fstat(fd.get(), &held) == 0 && S_ISREG(held.st_mode) &&
            (held.st_uid == geteuid() || held.st_uid == fileOwner) &&
            flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && lstat(name.c_str(), &named) == 0 &&
            sameFile(held, named))
            unlink(name.c_str());
    }
}

// The mode a new file gets from open(2): 0666 less the process's umask.
mode_t newFileMode() {
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned value = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

// Whether a new file of ours may be given the owner and group of existing: root may give any,
// others keep their own user and may choose only a group they belong to.
bool mayGiveAway(const struct stat& existing) {
    if (geteuid() == 0)
        return true;
    if (existing.st_uid != geteuid())
        return false;
    if (existing.st_gid == getegid())
        return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    groups.resize(static_cast<std::size_t>(std::max(getgroups(count, groups.data()), 0)));
    return std::find(groups.begin(), groups.end(), existing.st_gid) != groups.end();
}

// The whole content into fd from its start, in pieces.
bool writeContent(int fd, const FileContent& content, Progress* progress) {
    return writePieces(fd, content, progress);
}

bool unsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// The folder that holds the entry at path: "." for a bare name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".")
                                      : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

// Whether what lies in folder with owner uid is one that a save may trust: in a folder every user
// may write (such as /tmp), only what is ours or the folder owner's, as the kernel's
// protected_symlinks and protected_regular say (which many machines leave off). Root is no
// exception: it would follow or fill what another user planted as readily as anyone.
bool trusted(uid_t owner, const std::string& folder) {
    struct stat status {};
    return stat(folder.c_str(), &status) == 0 &&
           ((status.st_mode & S_IWOTH) == 0 || owner == geteuid() || owner == status.st_uid);
}

// path with every symbolic link on the way replaced by what it names, each only where it may be
// trusted (a link another user planted in a shared folder is not); a name that does not exist
// yet stays as written. Nothing when a link may not be followed, links go round, or a folder on
// the way is missing.
std::optional<std::string> linkFreePath(const std::string& path) {
    std::string done; // without its final slash: empty for the root
    if (path.empty() || path.front() != '/') {
        const std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
        if (!cwd)
            return std::nullopt;
        done = cwd.get();
        if (done == "/")
            done.clear();
    }
    std::vector<std::string> rest; // the parts still to go, the next one last
    const auto push = [&rest](const std::string& more) {
        std::vector<std::string> parts;
        for (std::size_t at = 0; at <= more.size();) {
            const std::size_t slash = std::min(more.find('/', at), more.size());
            if (slash > at && more.compare(at, slash - at, ".") != 0)
                parts.push_back(more.substr(at, slash - at));
            at = slash + 1;
        }
        rest.insert(rest.end(), parts.rbegin(), parts.rend());
    };
    push(path);
    for (int links = 0; !rest.empty();) {
        const std::string part = std::move(rest.back());
        rest.pop_back();
        if (part == "..") {
            done.erase(std::min(done.rfind('/'), done.size()));
            continue;
        }
        const std::string next = done + "/" + part;
        struct stat status {};
        if (lstat(next.c_str(), &status) != 0) {
            if (errno != ENOENT || !rest.empty())
                return std::nullopt;
            done = next;
            continue;
        }
        if (!S_ISLNK(status.st_mode)) {
            done = next;
            continue;
        }
        if (++links > 40 || !trusted(status.st_uid, done.empty() ? "/" : done))
            return std::nullopt;
        std::string to(PATH_MAX, '\0');
        const ssize_t length = readlink(next.c_str(), to.data(), to.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= to.size())
            return std::nullopt;
        to.resize(static_cast<std::size_t>(length));
        if (to.front() == '/')
            done.clear();
        push(to);
    }
    return done.empty() ? std::string("/") : done;
}

// One try of replaceFile; false when another program created the file meanwhile.
bool replaceOnce(const std::string& path, std::string target, const FileContent& content,
                 Progress* progress) {
    const auto cannotCreate = [&path] { return Exception(format("Cannot create file %s", path)); };
    // A link stays; the file it names gets the new content.
    const std::optional<std::string> real = target.ends_with('/') ? std::nullopt : linkFreePath(target);
    if (!real)
        throw cannotCreate();
    struct stat existing {};
    const bool exists = lstat(real->c_str(), &existing) == 0;
    if (exists) {
        // Renaming over a directory or a device would be wrong. Root may write any file, so
        // access(2) alone is no guide: a file with no write bit for anyone is read-only by intent.
        // Another user's file in a shared folder would let them read the list.
        if (!S_ISREG(existing.st_mode) || (existing.st_mode & 0222) == 0 ||
            access(real->c_str(), W_OK) != 0 || !trusted(existing.st_uid, folderOf(*real)))
            throw cannotCreate();
    } else if (struct stat link{}; errno != ENOENT || lstat(target.c_str(), &link) == 0) {
        // A link to nowhere is not followed into a file it might name elsewhere.
        throw cannotCreate();
    }
    target = *real;

    const std::size_t slash = target.rfind('/');
    const std::string folder = folderOf(target);
    const std::string folderPrefix = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string fileName = slash == std::string::npos ? target : target.substr(slash + 1);
    if (fileName.empty())
        throw cannotCreate();
    const std::size_t maxBytes = nameLimit(folder);

    // Held until the new content has the name, so that no other save starts meanwhile and a
    // program that holds the file locked keeps it as it is.
    Descriptor live;
    if (exists) {
        live.reset(lockCurrent(target, existing));
        // Only a whole new file ever takes the name: writing over the old one in place would
        // leave part of a list under it when the program is killed or the power goes midway. So
        // a file whose owner and group a new file of ours cannot have is not saved at all, nor
        // one in a folder that takes no new file of ours (below).
        if (live.get() < 0 || !mayGiveAway(existing))
            throw cannotCreate();
        removeLeftTemporaries(folder, folderPrefix, fileName, maxBytes, existing.st_uid);
    }

    Temporary temp;
    if (!createTemporary(folderPrefix, temporaryStem(fileName, maxBytes), temp))
        throw cannotCreate();
    const auto fail = [&] {
        unlink(temp.name.c_str());
        temp.fd.reset();
        return Exception("Stream write error");
    };

    struct stat made {};
    if (exists && fstat(temp.fd.get(), &made) == 0 &&
        (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
        fchown(temp.fd.get(), existing.st_uid, existing.st_gid) != 0) {
        unlink(temp.name.c_str());
        temp.fd.reset();
        throw cannotCreate();
    }

    bool written = false;
    try {
        written = writeContent(temp.fd.get(), content, progress);
    } catch (...) { // stopped by the user, or the content could not be had
        unlink(temp.name.c_str());
        temp.fd.reset();
        throw;
    }
    if (!written || !fileops::flush(temp.fd.get()))
        throw fail();
    // Best effort: a file system without modes (vfat) keeps its own.
    (void)!fchmod(temp.fd.get(), exists ? existing.st_mode & 07777 : newFileMode());

    // Over an existing file the names are exchanged, so that the old content is still at hand
    // until the folder is on the disk; where the file system cannot exchange, a plain rename.
    bool exchanged = false;
    if (exists) {
        exchanged = fileops::exchange(temp.name, target);
        if (!exchanged && !unsupported(errno) && errno != ENOENT)
            throw fail();
        if (!exchanged && !fileops::rename(temp.name, target))
            throw fail();
    } else if (!fileops::renameNoReplace(temp.name, target)) {
        if (errno == EEXIST) {
            // Another program made the file meanwhile: it is replaced as any existing file is.
            unlink(temp.name.c_str());
            return false;
        }
        if (!unsupported(errno) || !fileops::rename(temp.name, target))
            throw fail();
    }
    if (!fileops::flushFolder(folder)) {
        if (exchanged && fileops::exchange(temp.name, target)) {
            // The old content is back under its name; the new one goes with the temporary.
            throw fail();
        }
        throw Exception("Stream write error");
    }
    if (exchanged)
        unlink(temp.name.c_str()); // the old content
    return true;
}

} // namespace

std::string temporaryFileName(const std::string& fileName, std::string_view tag, std::size_t maxBytes) {
    return temporaryStem(fileName, maxBytes) + std::string(tag) + std::string(kSuffix);
}

bool isTemporaryFileName(std::string_view entry, const std::string& fileName, std::size_t maxBytes) {
    const std::string stem = temporaryStem(fileName, maxBytes);
    if (entry.size() != stem.size() + kTemporaryTagLength + kSuffix.size() || !entry.starts_with(stem) ||
        !entry.ends_with(kSuffix))
        return false;
    for (const char c : entry.substr(stem.size(), kTemporaryTagLength))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

void setNextTemporaryTags(std::vector<std::string> tags) {
    nextTags = std::move(tags);
}

void replaceFile(const FilePath& path, std::string_view bytes) {
    replaceFile(path, FileContent{bytes.size(), [bytes](std::size_t offset, char* out, std::size_t length) {
                                      std::memcpy(out, bytes.data() + offset, length);
                                  }});
}

void replaceFile(const FilePath& file, const FileContent& content, Progress* progress) {
    const std::string& target = file.native();
    const std::string path = file.text(); // as the messages name it
    if (target.empty())
        throw Exception(format("Cannot create file %s", path));
    for (int round = 0; round < 3; ++round)
        if (replaceOnce(path, target, content, progress))
            return;
    throw Exception(format("Cannot create file %s", path));
}

} // namespace plat
