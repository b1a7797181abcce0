#pragma once
// Reads a whole file through the file layer (FileOps), so that a test can make its open or any
// of its reads fail.

#include "platform/base/Bytes.h"
#include "platform/files/NativeName.h"

#include <string>

namespace plat {

class Progress;

// How far a file is read: to its end, or to its first NUL byte, which ends a text.
enum class ReadTo { End, FirstNul };

// The content of the file at path: the whole, or what lies before its first NUL (read in pieces
// that stop there, so that the memory taken follows the text, not the file's size). Throws
// plat::Exception: "Cannot open file <path>" (missing, not a regular file, not readable, held
// locked by another program to write it), "Cannot read file <path>" (a read failing, the file
// changed by another program while it was read), "Out of memory"; the path as FilePath::text()
// shows it.
// progress, when given, hears how far the read is and may stop it (plat::Cancelled).
Bytes readFileBytes(const FilePath& path, Progress* progress = nullptr, ReadTo to = ReadTo::End);
// As readFileBytes, as a string.
std::string readFile(const FilePath& path, Progress* progress = nullptr);

} // namespace plat
