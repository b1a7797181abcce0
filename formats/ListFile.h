#pragma once
// The list file: rows of Windows-1252 text, each ended by CR LF; parsing, writing out, and Open's
// and Save's work on a whole file over the file layer (platform/files).

#include "platform/files/NativeName.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Progress;
class RowStore;
} // namespace plat

namespace velmo {

// The tests' reference of Open's reading, by the same scanner: the rows of a file's bytes in
// file order, as views into bytes. A line ends at CR, LF or the pair CR LF; the
// first NUL ends the text. A last line without a terminator counts, a terminator at the very
// end adds no empty row. Rows are kept exactly as they are.
std::vector<std::string_view> parseListFile(std::string_view bytes);

// Open's work, all of it before the window sees anything: the file read up to its first NUL and
// its rows sorted into a store of their own. progress, when given, hears how far it is and may
// stop it (plat::Cancelled). Throws what plat::readFileBytes throws.
std::unique_ptr<plat::RowStore> loadListFile(const plat::FilePath& path, plat::Progress* progress = nullptr);

// Save's work: every row of rows in list order, each followed by CR LF, written over path by
// plat::replaceFile, in pieces joined while the last one is written, so that on any failure the
// old file stays as it was ("Cannot create file <path>" when the file cannot be created, "Stream
// write error" when a step of the write fails). progress, when given, hears how far it is and may
// stop it (plat::Cancelled), leaving the old file as it was.
void saveListFile(const plat::FilePath& path, const plat::RowStore& rows, plat::Progress* progress = nullptr);

} // namespace velmo
