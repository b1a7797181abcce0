#pragma once
// A file system of a few kilobytes mounted for one test, so that writing runs out of room.
// Mounting needs root; without it mounted() is false and the test should skip.

#include <string>

namespace testing_support {

class SmallDisk {
public:
    // Mounts a tmpfs of size (e.g. "64k") on the existing, empty folder path.
    SmallDisk(std::string path, const char* size);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool mounted_ = false;
};

} // namespace testing_support
