#pragma once
// The index of a dictd dictionary (FreeDict's fin-eng among them): UTF-8 lines of headword, tab,
// offset, tab, length. Its single-word headwords are words the partner search looks among.

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// The single-word headwords of an index, upper-case Windows-1252; headwords of several words,
// with digits or punctuation, with letters the code page lacks, and the index's own entries
// (00database...) are left out.
std::vector<std::string> indexHeadwords(std::string_view index);

// The headwords of the index file at path, read through the file layer. Throws what
// plat::readFile throws.
std::vector<std::string> readIndexHeadwords(const std::string& path);

} // namespace velmo
