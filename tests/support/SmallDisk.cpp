/*
 * Mounts a tmpfs for the object's lifetime. Only a mount that succeeded is undone, and MNT_DETACH
 * lets that work with files still open.
 */
#include "support/SmallDisk.h"

#include <sys/mount.h>

namespace testing_support {

SmallDisk::SmallDisk(std::string path, const char* size) : path_(std::move(path)) {
    const std::string options = std::string("size=") + size;
    mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_)
        umount2(path_.c_str(), MNT_DETACH);
}

} // namespace testing_support
