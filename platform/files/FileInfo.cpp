/*
 * Asks the file system about a path through stat and lstat, and makes a folder for the user alone.
 */
#include "platform/files/FileInfo.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

bool isRegularFile(const FilePath& path) {
    struct stat st {};
    return ::stat(path.native().c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string fileIdentity(const FilePath& path) {
    struct stat st {};
    if (::stat(path.native().c_str(), &st) != 0)
        return "-";
    return std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

bool makePrivateFolder(const FilePath& folder) {
    const std::string& native = folder.native();
    if (native.empty())
        return false;
    // Each prefix is made in turn, parents first: /a/b gives /a, then /a/b. Starting at 1 passes
    // over a leading slash.
    for (std::size_t at = 1; at <= native.size(); ++at)
        if (at == native.size() || native[at] == '/')
            if (::mkdir(native.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST)
                return false;
    // EEXIST is also what a plain file or another user's folder gives, so the kind and owner are
    // checked here.
    struct stat st {};
    return ::lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace plat
