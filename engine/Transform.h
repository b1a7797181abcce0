#pragma once
// The word-pair transform: the first two letters of the two words change places
// (KUSTI POLKEE -> POSTI KULKEE). Pure text work on the state below; no widget involved.
//
// The state is shared by the live conversion and the list row preview: each sets it afresh
// from its own text before reading any of it.

#include <string>

namespace velmo {

// The text to transform, set by the caller before CountPair() and SplitPair().
extern std::string Pair;
// Set by SplitPair().
extern int SpacePos;
extern std::string Word1, Word2, Head1, Tail1, Head2, Tail2;
// Set by CountPair(): the length of Pair, the 1-based position of its first space (0 when
// none) and the number of characters after that space.
extern int PairLength, PairSpace, PairRest;

// 1-based position of the first space of text; 0 when there is none.
int FirstSpace(const std::string& text);

void CountPair();
// A convertible pair: at least two characters before the first space and two after it.
bool IsConvertiblePair();
// Splits a convertible Pair into words, heads and tails.
void SplitPair();
// Head2 + Tail1 + " " + Head1 + Tail2, right after SplitPair().
std::string Spoonerism();

// The same spoonerism of text without touching the state above; empty when text is not a
// convertible pair.
std::string SpoonerismOf(const std::string& text);

} // namespace velmo
