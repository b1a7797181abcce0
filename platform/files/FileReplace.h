#pragma once
// Replaces a whole file so that the old content stays on every failure and a crash or a power
// cut leaves either the whole old or the whole new content: the bytes go into a temporary file
// of this save's own beside it, reach the disk, and take the file's name by a rename that reaches
// the disk too. Saves of one file exclude each other by an exclusive flock on the file itself,
// held until the new file has its name, so no save ever writes into a file another one reads.

#include "platform/files/NativeName.h"
#include "platform/files/PieceWrite.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Writes bytes as the file at path (a symbolic link is followed). An existing
// file keeps its owner, group and permissions. It is never written over in place: where a new
// file cannot have its owner and group (a file of another user's that we may write) or cannot be
// made beside it (a folder that we may not write), nothing is written. Throws plat::Exception:
// "Cannot create file <path>" when nothing could be started (a directory, a file nobody may
// write, such a file or folder, a folder that is missing, the file locked by another program or
// by another save under way), "Stream write error" when a step of the write fails (write, flush,
// rename, the folder's flush; e.g. a full disk).
void replaceFile(const FilePath& path, std::string_view bytes);
// The same for content written in pieces (plat::writePieces). progress, when given, hears how
// far the write is and may stop it (plat::Cancelled): the old file then stays as it was.
void replaceFile(const FilePath& path, const FileContent& content, Progress* progress = nullptr);

// The letters and digits that make a temporary's name its own.
inline constexpr std::size_t kTemporaryTagLength = 6;

// Test aid: a temporary file's name for a file name (the file system's bytes, no folder) and a tag of
// kTemporaryTagLength letters or digits: "<name>.<tag>.velmo-tmp", the name shortened and marked
// with its hash where the whole would not fit in maxBytes.
std::string temporaryFileName(const std::string& fileName, std::string_view tag, std::size_t maxBytes = 255);
// Test aid: whether entry is one of the temporaries of fileName, whatever its tag.
bool isTemporaryFileName(std::string_view entry, const std::string& fileName, std::size_t maxBytes = 255);

// Test aid: the tags the next temporaries take, in turn, before random ones.
void setNextTemporaryTags(std::vector<std::string> tags);

} // namespace plat
