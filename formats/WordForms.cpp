/*
 * Turns the bytes of a tesseract language file into the list of words its word graph spells.
 * readWordForms drives the steps: readContainer finds the two components and the byte order,
 * readUnicharset turns one into characters by id, and readDawgWords walks the other, spelling each
 * path with those characters. The walk relies on countWords having run first, which checks every
 * edge it can reach and notes which ones lead to a word. The components are views into the
 * caller's bytes, while the words given back are strings of their own. The win1252 functions at
 * the end are a separate step that converts such words.
 */
#include "formats/WordForms.h"

#include "engine/Letters.h"
#include "engine/Lexicon.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/FileRead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_set>

namespace velmo {
namespace {

// tesseract's own component numbers.
constexpr std::size_t kLstmWordDawg = 19;
constexpr std::size_t kLstmUnicharset = 21;
// Beyond this the count is taken for the other byte order, as tesseract does.
constexpr std::int64_t kMaxEntries = 1000;
// The longest character tesseract keeps (UNICHAR_LEN).
constexpr std::size_t kMaxUnicharBytes = 30;
constexpr std::int16_t kDawgMagic = 42;
// Magic at byte 0, unicharset size at 2, edge count at 6, so the first edge record starts at byte
// 10.
constexpr std::size_t kDawgHeaderBytes = 2 + 4 + 4;

// Gathers width bytes from the most significant down, whichever end they are stored at: 60 00 00
// 00 gives 96 as Little and 0x60000000 as Big. Nothing here checks the range, so the caller must
// know that at + width lies within bytes.
std::uint64_t readUnsigned(std::string_view bytes, std::size_t at, std::size_t width, ByteOrder order) {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < width; ++k) {
        const std::size_t i = order == ByteOrder::Little ? width - 1 - k : k;
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::int64_t readInt64(std::string_view bytes, std::size_t at, ByteOrder order) {
    return static_cast<std::int64_t>(readUnsigned(bytes, at, 8, order));
}

// The step through uint32_t drops to the field's own width before the sign is taken, so ff ff ff
// ff reads as -1 and not as 4294967295.
std::int32_t readInt32(std::string_view bytes, std::size_t at, ByteOrder order) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(readUnsigned(bytes, at, 4, order)));
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether text is UTF-8: no malformed, cut-off, overlong or surrogate sequence. A unicharset's
// character may be any of Unicode, so the code page's reading cannot tell.
bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t more;
        char32_t cp, least;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            more = 1, least = 0x80, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2, least = 0x800, cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3, least = 0x10000, cp = b & 0x07;
        } else {
            return false;
        }
        // The sequence needs more + 1 bytes from i on; this keeps the loop below from reading past
        // the end.
        if (text.size() - i <= more)
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Lead bytes alone do not settle it: E0 80 80 gives 0, below its least of 0x800, ED A0 80
        // gives the surrogate 0xD800, and F4 90 80 80 gives 0x110000.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// A view into the file with its place there, which readWordForms adds to turn an offset within the
// component into one within the file.
struct Component {
    std::string_view bytes;
    std::size_t offset = 0;
};

struct Container {
    ByteOrder order = ByteOrder::Little;
    Component unicharset, wordDawg;
};

// On an error at is the place to report: the table entry for a bad offset, otherwise 0. The views
// put in out point into file and last no longer than its bytes do.
WordFormsError readContainer(std::string_view file, Container& out, std::size_t& at) {
    at = 0;
    if (file.size() < 4)
        return WordFormsError::ContainerTruncated;
    std::int64_t count = readInt32(file, 0, ByteOrder::Little);
    // A swapped count shows itself by its size: 24 written as 00 00 00 18 reads as 402653184 in
    // Little order, so the order becomes Big and the count is read again. The order chosen here
    // then holds for the table and for the DAWG.
    if (count < 0 || count > kMaxEntries) {
        out.order = ByteOrder::Big;
        count = readInt32(file, 0, ByteOrder::Big);
        if (count < 0 || count > kMaxEntries)
            return WordFormsError::ContainerEntryCount;
    }
    const auto entries = static_cast<std::size_t>(count);
    // With at most 1000 entries this is at most 8004, so it cannot overflow; 24 entries give 4 +
    // 192 = 196.
    const std::size_t tableEnd = 4 + 8 * entries;
    if (tableEnd > file.size())
        return WordFormsError::ContainerTruncated;

    // Present entries follow the table back to back in table order, so each runs to the next
    // present offset.
    std::vector<std::size_t> begin(entries, 0);
    std::vector<bool> present(entries, false);
    std::size_t expected = tableEnd;
    bool first = true;
    for (std::size_t i = 0; i < entries; ++i) {
        at = 4 + 8 * i;
        const std::int64_t offset = readInt64(file, at, out.order);
        if (offset == -1)
            continue;
        if (offset < 0 || static_cast<std::uint64_t>(offset) > file.size())
            return WordFormsError::ContainerOffsets;
        const auto position = static_cast<std::size_t>(offset);
        // Offsets may not fall, and the first present one must be exactly the end of the table.
        // Equal offsets pass and make the earlier component empty. Because the order holds, end -
        // begin[index] below cannot go under zero.
        if (position < expected || (first && position != tableEnd))
            return WordFormsError::ContainerOffsets;
        begin[i] = position;
        present[i] = true;
        expected = position;
        first = false;
    }
    auto component = [&](std::size_t index, Component& c) {
        if (index >= entries || !present[index])
            return false;
        std::size_t end = file.size();
        for (std::size_t j = index + 1; j < entries; ++j)
            if (present[j]) {
                end = begin[j];
                break;
            }
        c.offset = begin[index];
        c.bytes = file.substr(begin[index], end - begin[index]);
        return true;
    };
    // A missing component has no place of its own, so the position left by the table loop is put
    // back to 0.
    at = 0;
    if (!component(kLstmUnicharset, out.unicharset))
        return WordFormsError::MissingUnicharset;
    if (!component(kLstmWordDawg, out.wordDawg))
        return WordFormsError::MissingWordDawg;
    return WordFormsError::None;
}

// The DAWG's edges read in place, with the field layout its header gives.
class Edges {
public:
    // For letterBits = 7 the letter mask is 0x7F and the empty record has all bits from bit 10 up
    // set, the three flag bits and the letter being zero. The accessors do not check an index
    // against count, so callers must do that first.
    Edges(std::string_view records, ByteOrder order, int letterBits, std::size_t count)
        : records_(records), order_(order), letterBits_(letterBits), count_(count),
          letterMask_(~(~std::uint64_t{0} << letterBits)),
          emptyRecord_(~std::uint64_t{0} << (letterBits + 3)) {}

    std::size_t size() const { return count_; }
    std::uint64_t record(std::size_t i) const { return readUnsigned(records_, 8 * i, 8, order_); }
    std::size_t letter(std::uint64_t r) const { return static_cast<std::size_t>(r & letterMask_); }
    bool last(std::uint64_t r) const { return (r >> letterBits_) & 1; }
    bool wordEnd(std::uint64_t r) const { return (r >> letterBits_) & 4; }
    std::uint64_t next(std::uint64_t r) const { return r >> (letterBits_ + 3); }
    // A node whose first record is the bare next-node mask has no edges.
    bool emptyNode(std::size_t i) const { return record(i) == emptyRecord_; }

private:
    std::string_view records_;
    ByteOrder order_;
    int letterBits_;
    std::size_t count_;
    std::uint64_t letterMask_, emptyRecord_;
};

// Marks at the very top of the range. Edge indices come from a positive int32 and counts are
// capped below kOpen, so neither can be mistaken for a mark.
constexpr std::uint32_t kUnseen = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kOpen = kUnseen - 1;
constexpr std::uint32_t kNone = kUnseen;

// For every edge reachable from the root, the words from it to the end of its node (saturating
// at cap) and the first edge from it on in its node that leads to any word. Iterative, so that a
// deep DAWG needs no deep stack; finds cycles and bad references on the way.
struct WordCounts {
    std::vector<std::uint32_t> words; // kUnseen where unreached
    std::vector<std::uint32_t> useful;
};

// Depth first with an explicit stack, where an edge is met twice: first it is checked, marked
// kOpen and its dependencies pushed; when it is on top again they are finished and its own count
// can be summed. On an error badEdge is the edge being looked at.
WordFormsError countWords(const Edges& edges, std::size_t unicharCount, std::uint32_t cap, WordCounts& out,
                          std::size_t& badEdge) {
    const std::size_t n = edges.size();
    out.words.assign(n, kUnseen);
    out.useful.assign(n, kNone);
    std::vector<std::uint32_t> stack{0};
    // The node an edge leads to, or kNone for none or an empty one.
    auto target = [&](std::uint64_t r) -> std::uint32_t {
        const std::uint64_t next = edges.next(r);
        if (next == 0 || edges.emptyNode(static_cast<std::size_t>(next)))
            return kNone;
        return static_cast<std::uint32_t>(next);
    };
    while (!stack.empty()) {
        const std::uint32_t i = stack.back();
        badEdge = i;
        const std::uint64_t r = edges.record(i);
        if (out.words[i] == kUnseen) {
            out.words[i] = kOpen;
            if (edges.letter(r) >= unicharCount)
                return WordFormsError::DawgLetter;
            // This must come before target, which reads the record at next to see whether the node
            // is empty.
            if (edges.next(r) >= n)
                return WordFormsError::DawgNextNode;
            if (!edges.last(r) && i + 1 >= n)
                return WordFormsError::DawgUnterminated;
            for (const std::uint32_t dep : {edges.last(r) ? kNone : i + 1, target(r)}) {
                if (dep == kNone)
                    continue;
                // An edge still open lies on the path being followed, so reaching it again means a
                // cycle. A finished one is merely shared by several paths and its count is reused.
                if (out.words[dep] == kOpen)
                    return WordFormsError::DawgCycle;
                if (out.words[dep] == kUnseen)
                    stack.push_back(dep);
            }
            continue;
        }
        stack.pop_back();
        // The same edge can be pushed by two others before its first visit. The upper copy does
        // the work, and the lower one is dropped here.
        if (out.words[i] != kOpen)
            continue;
        const std::uint32_t to = target(r);
        // One for a word ending on this edge plus those through its target. The sum is made in 64
        // bits and then cut to cap, so shared nodes cannot make the count overflow.
        const std::uint64_t here = (edges.wordEnd(r) ? 1 : 0) + (to == kNone ? 0 : out.words[to]);
        const std::uint64_t after = edges.last(r) ? 0 : out.words[i + 1];
        out.words[i] = static_cast<std::uint32_t>(std::min<std::uint64_t>(here + after, cap));
        // An edge without words passes on its successor's answer. If edge 5 leads nowhere and edge
        // 6, the last of the node, ends a word, both get 6.
        out.useful[i] = here > 0 ? i : edges.last(r) ? kNone : out.useful[i + 1];
    }
    return WordFormsError::None;
}

} // namespace

WordFormsError readUnicharset(std::string_view text, std::vector<std::string>& unichars, std::size_t& at) {
    unichars.clear();
    at = 0;
    std::size_t pos = 0;
    // Leaves at on the start of the line given. When the text has run out at stays on the last
    // line read, which is then the place reported for a truncated set.
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size())
            return false;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        at = pos;
        line = text.substr(pos, end - pos);
        // This may go one past the end of the text when the last line has no newline, hence the >=
        // test above.
        pos = end + 1;
        return true;
    };
    auto field = [](std::string_view& line) {
        std::size_t i = 0;
        while (i < line.size() && isSpace(line[i]))
            ++i;
        std::size_t j = i;
        while (j < line.size() && !isSpace(line[j]))
            ++j;
        const std::string_view f = line.substr(i, j - i);
        line.remove_prefix(j);
        return f;
    };

    std::string_view line;
    if (!nextLine(line))
        return WordFormsError::UnicharsetCount;
    std::string_view digits = field(line);
    // Nine digits at most keep the count below 1000000000, so the sum below cannot overflow.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return WordFormsError::UnicharsetCount;
    std::size_t count = 0;
    for (char c : digits)
        count = count * 10 + static_cast<std::size_t>(c - '0');

    // Each id takes a line of at least two bytes, so the text bounds the count.
    unichars.reserve(std::min(count, text.size() / 2));
    std::unordered_set<std::string_view> seen;
    for (std::size_t id = 0; id < count; ++id) {
        if (!nextLine(line)) {
            unichars.clear();
            return WordFormsError::UnicharsetTruncated;
        }
        // Only the first two fields are looked at. Since field skips CR as white space, lines
        // ended by CR LF read the same.
        const std::string_view unichar = field(line);
        const std::string_view properties = field(line);
        if (unichar.empty() || unichar.size() > kMaxUnicharBytes || properties.empty() ||
            !std::all_of(properties.begin(), properties.end(), isHexDigit) ||
            unichar.find('\0') != std::string_view::npos || !isUtf8(unichar) ||
            !seen.insert(unichar).second) {
            unichars.clear();
            return WordFormsError::UnicharsetEntry;
        }
        // Repeats are tested on the raw field, yet the replacement cannot bring one in: a field
        // never contains a space, so only "NULL" can become one.
        unichars.emplace_back(unichar == "NULL" ? std::string_view(" ") : unichar);
    }
    return WordFormsError::None;
}

WordFormsResult readDawgWords(std::string_view dawg, ByteOrder order,
                              const std::vector<std::string>& unichars, WordFormsLimits limits) {
    WordFormsResult result;
    auto fail = [&](WordFormsError error, std::size_t at) {
        result.words.clear();
        result.error = error;
        result.at = at;
        return result;
    };
    if (dawg.size() < kDawgHeaderBytes)
        return fail(WordFormsError::DawgTruncated, 0);
    if (static_cast<std::int16_t>(readUnsigned(dawg, 0, 2, order)) != kDawgMagic)
        return fail(WordFormsError::DawgMagic, 0);
    const std::int32_t unicharsetSize = readInt32(dawg, 2, order);
    if (unicharsetSize <= 0)
        return fail(WordFormsError::DawgUnicharsetSize, 2);
    const std::int32_t edgeCount = readInt32(dawg, 6, order);
    if (edgeCount <= 0)
        return fail(WordFormsError::DawgEmpty, 6);
    const auto n = static_cast<std::size_t>(edgeCount);
    // Dividing the bytes that are there, instead of multiplying n by 8, keeps a huge edge count
    // from overflowing before it is refused.
    if (n > (dawg.size() - kDawgHeaderBytes) / 8)
        return fail(WordFormsError::DawgTruncated, 6);
    // The writer's own formula, in double precision: for 2^29 - 1 it gives 30 bits, not 29.
    const int letterBits = static_cast<int>(std::ceil(std::log(unicharsetSize + 1.0) / std::log(2.0)));
    const Edges edges(dawg.substr(kDawgHeaderBytes, 8 * n), order, letterBits, n);
    // From edge index to byte offset in dawg: edge 0 is at 10, edge 263 at 2114.
    auto edgeAt = [](std::size_t i) { return kDawgHeaderBytes + 8 * i; };

    const std::size_t maxText = limits.maxTextBytes ? limits.maxTextBytes : 4 * dawg.size();
    // Counts saturate one above the limit and below the marks of countWords.
    const std::size_t maxWords = std::min<std::size_t>(limits.maxWords ? limits.maxWords : 2 * n, kOpen - 2);
    const auto cap = static_cast<std::uint32_t>(maxWords + 1);

    // An empty root is a DAWG without words, not an error. It has to be caught before countWords,
    // which would take the mask for an ordinary edge and refuse it.
    if (edges.emptyNode(0))
        return result;
    WordCounts counts;
    std::size_t bad = 0;
    // Letters are checked against the characters really given, not the size in the header, and
    // that is what keeps the index into unichars below in range.
    if (const WordFormsError error = countWords(edges, unichars.size(), cap, counts, bad);
        error != WordFormsError::None)
        return fail(error, edgeAt(bad));
    // With a limit of 3 the cap is 4, so ten words count as 4 and are still seen as too many,
    // before any word is built.
    if (counts.words[0] > maxWords)
        return fail(WordFormsError::TooManyWords, 0);
    if (counts.useful[0] == kNone)
        return result;
    result.words.reserve(counts.words[0]);

    // Depth first without recursion: each frame is the next edge to take in a node and the length
    // of the word so far; an edge's word comes before the words through it, those before the
    // node's next edge. Only edges that lead to a word are visited, so the work is that of the
    // text given back.
    struct Frame {
        std::uint32_t edge;
        std::size_t length;
    };
    std::vector<Frame> frames{{counts.useful[0], 0}};
    std::string word;
    std::size_t text = 0;
    while (!frames.empty()) {
        const Frame frame = frames.back();
        const std::uint64_t r = edges.record(frame.edge);
        // Cuts the word back to what the node's edges share. For the words S, SA and T, the frame
        // of A has length 1 and gives "SA"; then the frame of T has length 0 and clears it to give
        // "T".
        word.resize(frame.length);
        word += unichars[edges.letter(r)];
        if (edges.wordEnd(r)) {
            text += word.size();
            if (text > maxText)
                return fail(WordFormsError::TooMuchText, edgeAt(frame.edge));
            result.words.push_back(word);
        }
        // The frame moves on to its next edge, or goes away, before the child is pushed, so the
        // child is finished first and the walk then resumes at the right place.
        const std::uint32_t following = edges.last(r) ? kNone : counts.useful[frame.edge + 1];
        if (following == kNone)
            frames.pop_back();
        else
            frames.back().edge = following;
        const auto next = static_cast<std::size_t>(edges.next(r));
        if (next != 0 && !edges.emptyNode(next) && counts.useful[next] != kNone)
            frames.push_back({counts.useful[next], word.size()});
    }
    return result;
}

WordFormsResult readWordForms(std::string_view traineddata, WordFormsLimits limits) {
    WordFormsResult result;
    Container container;
    std::size_t at = 0;
    if (const WordFormsError error = readContainer(traineddata, container, at);
        error != WordFormsError::None) {
        result.error = error;
        result.at = at;
        return result;
    }
    std::vector<std::string> unichars;
    if (const WordFormsError error = readUnicharset(container.unicharset.bytes, unichars, at);
        error != WordFormsError::None) {
        result.error = error;
        // The offset within the component becomes one within the file: a bad first entry after
        // "96\n" is at 3, so with the unicharset at 7859446 the result says 7859449.
        result.at = container.unicharset.offset + at;
        return result;
    }
    result = readDawgWords(container.wordDawg.bytes, container.order, unichars, limits);
    if (!result.ok())
        result.at += container.wordDawg.offset;
    return result;
}

WordFormsResult readWordFormsFile(const plat::FilePath& path, WordFormsLimits limits) {
    // To the end: the file's numbers hold NUL bytes from its second byte on.
    const plat::Bytes bytes = plat::readFileBytes(path, nullptr, plat::ReadTo::End);
    return readWordForms(std::string_view(bytes.data(), bytes.size()), limits);
}

bool win1252Word(std::string_view utf8, std::string& out) {
    out.clear();
    std::optional<std::string> word = plat::win1252::fromUtf8(utf8);
    // The empty word must be refused here, because all_of over no characters would be true.
    if (!word || word->empty())
        return false;
    out = std::move(*word);
    for (char& c : out)
        c = plat::win1252::upper(c);
    return std::all_of(out.begin(), out.end(), isLetter);
}

std::vector<std::string> win1252Words(const std::vector<std::string>& forms) {
    std::vector<std::string> words;
    std::string word;
    for (const std::string& form : forms)
        if (win1252Word(form, word) && isLexiconWord(word))
            words.push_back(word);
    // unique drops only neighbours that are equal, so the sort has to come first. Case variants
    // are already alike by now, as win1252Word has raised them to upper case.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

} // namespace velmo
