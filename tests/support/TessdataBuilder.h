// Test aid: small tesseract language files built from words, to read back and to corrupt.
#pragma once
// A trie is a DAWG that shares nothing; shared nodes and broken ones are made from raw edges.
// Header only; the layout is formats/WordForms.h's.

#include "formats/WordForms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support::tessdata {

using velmo::ByteOrder;

inline void putUnsigned(std::string& out, std::uint64_t value, std::size_t width, ByteOrder order) {
    for (std::size_t k = 0; k < width; ++k) {
        const std::size_t shift = 8 * (order == ByteOrder::Little ? k : width - 1 - k);
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// The unicharset text of chars, id 0 the space written "NULL" as tesseract writes it.
inline std::string unicharsetText(const std::vector<std::string>& chars) {
    std::string text = std::to_string(chars.size() + 1) + "\nNULL 0 Common 0\n";
    for (const std::string& c : chars)
        text += c + " 3 0,255,0,255,0,0,0,0,0,0 Latin 1 0 1 " + c + "\t# " + c + "\n";
    return text;
}

inline int letterBits(int unicharsetSize) {
    return static_cast<int>(std::ceil(std::log(unicharsetSize + 1.0) / std::log(2.0)));
}

// The flags of an edge record (2, a backward edge, is never in a squished file).
constexpr std::uint64_t kLast = 1, kWordEnd = 4;

inline std::uint64_t edge(int unicharsetSize, std::uint64_t letter, std::uint64_t flags, std::uint64_t next) {
    const int bits = letterBits(unicharsetSize);
    return letter | (flags << bits) | (next << (bits + 3));
}

inline std::string dawgBytes(int unicharsetSize, const std::vector<std::uint64_t>& edges,
                             ByteOrder order = ByteOrder::Little) {
    std::string out;
    putUnsigned(out, 42, 2, order);
    putUnsigned(out, static_cast<std::uint32_t>(unicharsetSize), 4, order);
    putUnsigned(out, edges.size(), 4, order);
    for (std::uint64_t e : edges)
        putUnsigned(out, e, 8, order);
    return out;
}

// The trie of words over ids 1.. of chars (each word a list of indexes into chars), each node's
// edges by id, the root first.
inline std::vector<std::uint64_t> trieEdges(int unicharsetSize, std::vector<std::vector<int>> words) {
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    struct Node {
        std::map<int, std::size_t> children; // letter -> node
        std::map<int, bool> ends;
    };
    std::vector<Node> nodes(1);
    for (const auto& w : words) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const int letter = w[i];
            nodes[at].ends[letter] = nodes[at].ends[letter] || i + 1 == w.size();
            if (i + 1 == w.size())
                break;
            auto it = nodes[at].children.find(letter);
            if (it == nodes[at].children.end()) {
                nodes.push_back({});
                it = nodes[at].children.emplace(letter, nodes.size() - 1).first;
            }
            at = it->second;
        }
    }
    // Nodes laid out in creation order; a node's first edge index is the sum of the edges before.
    std::vector<std::size_t> first(nodes.size(), 0);
    std::size_t total = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        first[i] = total;
        total += nodes[i].ends.size();
    }
    std::vector<std::uint64_t> edges;
    for (const Node& node : nodes) {
        std::size_t k = 0;
        for (const auto& [letter, end] : node.ends) {
            const auto child = node.children.find(letter);
            const std::uint64_t next = child == node.children.end() ? 0 : first[child->second];
            const std::uint64_t flags = (++k == node.ends.size() ? kLast : 0) | (end ? kWordEnd : 0);
            edges.push_back(edge(unicharsetSize, static_cast<std::uint64_t>(letter), flags, next));
        }
    }
    return edges;
}

// A container of components by tesseract's numbers, entries 0..count-1.
inline std::string containerBytes(const std::map<int, std::string>& components, int count = 24,
                                  ByteOrder order = ByteOrder::Little) {
    std::string out;
    putUnsigned(out, static_cast<std::uint32_t>(count), 4, order);
    std::uint64_t offset = 4 + 8 * static_cast<std::uint64_t>(count);
    for (int i = 0; i < count; ++i) {
        const auto it = components.find(i);
        if (it == components.end()) {
            putUnsigned(out, ~std::uint64_t{0}, 8, order);
        } else {
            putUnsigned(out, offset, 8, order);
            offset += it->second.size();
        }
    }
    for (const auto& [index, bytes] : components)
        if (index < count)
            out += bytes;
    return out;
}

constexpr int kWordDawg = 19;
constexpr int kUnicharset = 21;

// A whole file: the words' letters as the unicharset (in first-seen order), the trie as the DAWG.
struct Built {
    std::vector<std::string> unichars; // by id, id 0 the space
    std::string file;
};

inline std::vector<std::string> utf8Chars(const std::string& word) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < word.size();) {
        std::size_t len = 1;
        const auto b = static_cast<unsigned char>(word[i]);
        if (b >= 0xF0)
            len = 4;
        else if (b >= 0xE0)
            len = 3;
        else if (b >= 0xC0)
            len = 2;
        chars.push_back(word.substr(i, len));
        i += len;
    }
    return chars;
}

inline Built buildFile(const std::vector<std::string>& words, ByteOrder order = ByteOrder::Little) {
    Built built;
    built.unichars.push_back(" ");
    std::vector<std::string> chars;
    std::vector<std::vector<int>> ids;
    for (const std::string& w : words) {
        ids.emplace_back();
        for (const std::string& c : utf8Chars(w)) {
            auto it = std::find(chars.begin(), chars.end(), c);
            if (it == chars.end()) {
                chars.push_back(c);
                it = chars.end() - 1;
            }
            ids.back().push_back(static_cast<int>(it - chars.begin()) + 1);
        }
    }
    built.unichars.insert(built.unichars.end(), chars.begin(), chars.end());
    const int size = static_cast<int>(built.unichars.size());
    built.file = containerBytes(
        {{kWordDawg, dawgBytes(size, trieEdges(size, ids), order)}, {kUnicharset, unicharsetText(chars)}}, 24,
        order);
    return built;
}

} // namespace testing_support::tessdata
