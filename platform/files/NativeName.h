#pragma once
// The file system's own name for a path of the program's text: the one conversion between the
// two, so that reading and writing a file always reach the same file.

#include <string>

namespace plat {

// The bytes the kernel takes for path (Windows-1252), encoded as Qt encodes file names.
std::string nativeName(const std::string& path);

} // namespace plat
