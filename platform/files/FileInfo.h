#pragma once
// What the file system tells of a path without opening it, and the one folder the program makes:
// its cache folder.

#include "platform/files/NativeName.h"

#include <string>

namespace plat {

// Whether path names a regular file (a link followed).
bool isRegularFile(const FilePath& path);

// The size and the modification time of the file at path as text, "-" for none: what changes
// whenever the file is replaced, as by a package's upgrade.
std::string fileIdentity(const FilePath& path);

// Makes the folder and those above it as needed, each for the user alone (0700); true when the
// folder is there, the user's own. Never throws.
bool makePrivateFolder(const FilePath& folder);

} // namespace plat
