#pragma once
// The judged lexicon kept between runs, so that a search need not judge some 350,000 word forms
// again: a file of its own format in the user's cache folder, written and read through the file
// layer. It holds the key of the sources it was made of; one made of others, or damaged, reads as
// nothing.
//
// The bytes, numbers little-endian:
//   "VELMOLX1"                  the format
//   u32 n, n bytes              the key
//   u32 count                   the words, in byte order without repeats, each:
//     u8 n, n bytes               the word (Windows-1252, upper case)
//     u8 sources                  WordSource bits
//     u8 flags                    1 analysed, 2 inflected, 4 a name only, 8 a compound
//     u8 member                   where a compound's second member begins
//     u32 lemma                   the base form's number
//   u32 checksum                FNV-1a of all the bytes before it
// KALA, a headword and a form in real use, analysed, its own base form (lemma 0x1234ABCD):
//   04 4B 41 4C 41  03  01  00  CD AB 34 12

#include "engine/Lexicon.h"
#include "platform/files/NativeName.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmo {

std::string lexiconCacheBytes(const Lexicon& lexicon, std::string_view key);
// The lexicon the bytes hold when they are whole and of key; nothing else.
std::optional<Lexicon> lexiconOfCacheBytes(std::string_view bytes, std::string_view key);

// Replaces the file at path (plat::replaceFile); throws plat::Exception when it cannot.
void writeLexiconCache(const plat::FilePath& path, const Lexicon& lexicon, std::string_view key);
// Nothing when the file is missing, cannot be read, is damaged or of another key.
std::optional<Lexicon> readLexiconCache(const plat::FilePath& path, std::string_view key);

} // namespace velmo
