#pragma once
// Replaces a whole file so that the old content stays on every failure and a crash or a power
// cut leaves either the whole old or the whole new content: the bytes go into a temporary file
// beside it, reach the disk, and take the file's name by a rename that reaches the disk too.

#include <string>
#include <string_view>

namespace plat {

// Writes bytes as the file at path (Windows-1252 text; a symbolic link is followed). An existing
// file keeps its permissions. Throws plat::Exception: "Cannot create file <path>" when nothing
// could be started (a directory, a file nobody may write, a folder that is missing or refuses
// new files, another save of the same file under way), "Stream write error" when a step of the
// write fails (write, flush, rename, the folder's flush; e.g. a full disk).
void replaceFile(const std::string& path, std::string_view bytes);

// The temporary file's name for a file name (the file system's bytes, no folder): the name with
// ".velmo-tmp" after it, the name shortened and marked with its hash where the two would not
// fit in maxBytes. One name per file, so at most one such file is ever left beside a list, and
// the next save of that list takes it over.
std::string temporaryFileName(const std::string& fileName, std::size_t maxBytes = 255);

} // namespace plat
