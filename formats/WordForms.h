#pragma once
// The Finnish word forms of a tesseract language file (fin.traineddata of tesseract-ocr-fin): the
// words of its lstm-word-dawg spelled by its lstm-unicharset, and their Windows-1252 upper-case
// form. Pure reading of bytes, but for one read of a file through the file layer. Every size,
// count and depth is bounded by the bytes given, so hostile bytes give an error, never a crash, a
// hang or a flood of memory.
//
// The container (all numbers little-endian as written on Intel; a file whose entry count does not
// fit reads byte-swapped, numbers in the components too):
//   int32 entry count, then one int64 offset per entry, -1 for an absent one; an entry runs to
//   the next present offset, the last to the end of the file. fin.traineddata begins
//     18 00 00 00                  24 entries
//     ff ff ff ff ff ff ff ff      entry 0 absent (so up to entry 16)
//     c4 00 00 00 00 00 00 00      entry 17 (lstm) at 196 = 4 + 24 * 8, right after the table
//     22 9b 0e 00 00 00 00 00      (at byte 0x9c) entry 19, lstm-word-dawg, at 957218
//     f6 ec 77 00 00 00 00 00      (at byte 0xac) entry 21, lstm-unicharset, at 7859446
// The unicharset: a text line with the count, then one line per id; its first field is the
// character in UTF-8 ("NULL" stands for the space), the other fields (properties in hex, script,
// ...) do not concern the words:  "96\nNULL 0 Common 0\nJoined 7 0,255,...\nS 5 0,255,..."
// The squished DAWG: int16 magic 42, int32 unicharset size U, int32 edge count, then the edges,
// one uint64 each. With b = ceil(log2(U + 1)) the low b bits are the letter (a unicharset id),
// the next three the flags (1: last edge of its node, 2: backward edge, 4: a word ends here) and
// the rest the next node: the index of the first edge of the node the edge leads to, 0 for none
// (the root is node 0). fin's header and first edge:
//   2a 00 | 60 00 00 00 | cb 29 0d 00 | 03 1e 04 00 00 00 00 00
//   magic 42, U = 96 so b = 7, 862667 edges; edge 0 = 0x41e03: letter 3 ("S"), flags 4 (a word
//   ends: "S"), not the node's last edge, next node 0x41e03 >> 10 = 263.
// A node's edges run from its first edge up to one flagged last; an edge record equal to the
// bare next-node mask is an empty node. Words come in the order of the edges, depth first, a
// word before the longer words it begins.

#include "platform/files/NativeName.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

enum class WordFormsError {
    None,
    ContainerTruncated,  // the offset table runs past the end
    ContainerEntryCount, // the entry count fits neither byte order
    ContainerOffsets,    // an offset out of order, past the end, or negative but not -1
    MissingUnicharset,   // no lstm-unicharset entry
    MissingWordDawg,     // no lstm-word-dawg entry
    UnicharsetCount,     // the first line holds no count
    UnicharsetTruncated, // fewer lines than the count
    UnicharsetEntry,     // a line without a character and properties, not UTF-8, too long, twice
    DawgTruncated,       // the header or the edges run past the entry
    DawgMagic,           // not 42 in the file's byte order
    DawgUnicharsetSize,  // the header's unicharset size is not positive
    DawgEmpty,           // no edges
    DawgNextNode,        // an edge leads past the last edge
    DawgUnterminated,    // a node's edges run past the last edge without one flagged last
    DawgLetter,          // a letter that the unicharset lacks
    DawgCycle,           // a path leads back into itself: the words would never end
    TooManyWords,        // more words than the limit
    TooMuchText,         // more text than the limit
};

// How much a read may give back; 0 takes the default, bounded by the DAWG's size: twice its
// edge count in words (fin has 0.62 words an edge, a punctuation DAWG a little over one) and four
// times its bytes in text (fin: 0.77).
struct WordFormsLimits {
    std::size_t maxWords = 0;
    std::size_t maxTextBytes = 0;
};

struct WordFormsResult {
    std::vector<std::string> words; // UTF-8, in the DAWG's order; empty on an error
    WordFormsError error = WordFormsError::None;
    std::size_t at = 0; // the byte offset in the input where the error was seen
    bool ok() const { return error == WordFormsError::None; }
};

enum class ByteOrder { Little, Big };

// The words of a whole .traineddata file.
WordFormsResult readWordForms(std::string_view traineddata, WordFormsLimits limits = {});

// The words of the .traineddata file at path, read whole through the file layer. Throws what
// plat::readFileBytes throws ("Cannot open file <path>", "Cannot read file <path>", "Out of
// memory"); bytes that are no such file give their error in the result.
WordFormsResult readWordFormsFile(const plat::FilePath& path, WordFormsLimits limits = {});

// The steps, for a caller holding the parts on their own (as combine_tessdata -u writes them).
// The unicharset's characters by id; at, on an error, is the offset in text.
WordFormsError readUnicharset(std::string_view text, std::vector<std::string>& unichars, std::size_t& at);
// The words of a squished DAWG spelled by unichars; at is the offset in dawg.
WordFormsResult readDawgWords(std::string_view dawg, ByteOrder order,
                              const std::vector<std::string>& unichars, WordFormsLimits limits = {});

// One word form as the program writes words: Windows-1252, upper case by the code page. False when
// the form is not UTF-8, holds a character the code page lacks, or holds anything but the code
// page's letters (digits, punctuation, a hyphen, a space); out then holds nothing of use.
bool win1252Word(std::string_view utf8, std::string& out);
// The forms that are words a lexicon keeps (isLexiconWord: a vowel among the letters), converted,
// sorted by byte and without repeats ("Kalle" and "KALLE" give one).
std::vector<std::string> win1252Words(const std::vector<std::string>& forms);

} // namespace velmo
