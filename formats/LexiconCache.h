#pragma once
// The judged lexicon kept between runs, so that a search need not judge some 350,000 word forms
// again: a file of its own format in the user's cache folder, written and read through the file
// layer. It holds the key of the sources it was made of; one made of others, or damaged, reads as
// nothing.
//
// The bytes, numbers little-endian:
//   "VELMOLX3"                  the format
//   u32 n, n bytes              the key
//   u32 count, u32 bytes        the words' count and their bytes' sum
//   count u8                    each word's length
//   bytes                       the words end to end, in byte order without repeats (Windows-1252,
//                               upper case)
//   count x 12 bytes            each word's facts:
//     u8 sources                  WordSource bits
//     u8 flags                    1 analysed, 2 inflected, 4 a name only, 8 a compound
//     u8 member                   where a compound's second member begins
//     u8 form                     a noun's case and number (WordFacts::form)
//     u32 lemma, u32 otherLemma   the base forms' numbers
//   u32 checksum                of all the bytes before it: FNV-1a over little-endian 64-bit
//                               words (the last padded with zeros), its halves xored
// KALA, a headword and a form in real use, analysed, its own base form (lemma 0x1234ABCD) in the
// nominative singular (form 2): the length 04, the bytes 4B 41 4C 41, the facts
// 03 01 00 02 CD AB 34 12 00 00 00 00.

#include "engine/Lexicon.h"
#include "platform/files/NativeName.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmo {

std::string lexiconCacheBytes(const Lexicon& lexicon, std::string_view key);
// The checksum that ends the bytes, of those before it.
std::uint32_t lexiconCacheChecksum(std::string_view bytes);
// The lexicon the bytes hold when they are whole and of key; nothing else.
std::optional<Lexicon> lexiconOfCacheBytes(std::string_view bytes, std::string_view key);

// Replaces the file at path (plat::replaceFile); throws plat::Exception when it cannot.
void writeLexiconCache(const plat::FilePath& path, const Lexicon& lexicon, std::string_view key);
// Nothing when the file is missing, cannot be read, is damaged or of another key.
std::optional<Lexicon> readLexiconCache(const plat::FilePath& path, std::string_view key);

} // namespace velmo
