// The row store against a plain sorted vector ordered by ICU's own comparison: add, remove, find,
// assign and clear in any order, with enough removals for the store to compact its bytes. The
// sort keys the store writes from its table of byte weights are checked against ICU's, byte for
// byte, for rows of any bytes.

#include "platform/rowstore/RowCollator.h"
#include "platform/rowstore/RowStore.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

struct Input {
    const std::uint8_t* p;
    const std::uint8_t* end;
    bool empty() const { return p == end; }
    std::uint8_t byte() { return p == end ? 0 : *p++; }
    // A short row from a small alphabet, so that equal and case-equal rows meet often. Rows
    // never hold CR, LF or NUL.
    std::string row() {
        // l and the middle dot make a contraction of ICU's; the soft hyphen is ignored; ß and æ
        // expand.
        static constexpr char kLetters[] = {'a', 'A',    'b', 'B', ' ',    '\xE4', '\xC4',
                                            'z', '\xDF', '-', 'l', '\xB7', '\xAD', '\xE6'};
        const std::size_t length = byte() % 6;
        std::string out;
        for (std::size_t i = 0; i < length; ++i)
            out += kLetters[byte() % sizeof kLetters];
        return out;
    }
    // Up to 40 bytes of any value.
    std::string anyBytes() {
        std::string out(byte() % 41, '\0');
        for (char& c : out)
            c = static_cast<char>(byte());
        return out;
    }
};

// The key the store uses against the one ICU writes, whole and its first 16 bytes.
void checkKey(const plat::RowCollator& c, std::string_view row) {
    unsigned char ours[4096], icus[4096];
    const std::size_t length = c.sortKey(row, ours, sizeof ours);
    check(length == c.icuSortKey(row, icus, sizeof icus));
    check(length <= sizeof ours && std::equal(ours, ours + length, icus));
    unsigned char start[16];
    c.sortKeyStart(row, start);
    for (std::size_t i = 0; i < 16; ++i)
        check(start[i] == (i < length ? icus[i] : 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::shared_ptr<const plat::RowCollator> shared =
        std::make_shared<plat::RowCollator>("fi_FI");
    const plat::RowCollator& c = *shared;
    plat::RowStore store(shared);
    std::vector<std::string> model;
    const auto less = [&c](const std::string& a, const std::string& b) { return c.compare(a, b) < 0; };
    Input in{data, data + size};
    for (int ops = 0; !in.empty() && ops < 2000; ++ops) {
        switch (in.byte() % 8) {
        case 0:
        case 1: { // add: after every row that compares equal
            const std::string row = in.row();
            const auto at = std::upper_bound(model.begin(), model.end(), row, less);
            const auto expected = static_cast<std::size_t>(at - model.begin());
            std::size_t heard = SIZE_MAX;
            check(store.add(row, [&heard](std::size_t i) { heard = i; }) == expected);
            check(heard == expected);
            model.insert(at, row);
            break;
        }
        case 2:
        case 3: // remove
            if (!model.empty()) {
                const std::size_t i = (std::size_t(in.byte()) << 8 | in.byte()) % model.size();
                store.remove(i);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
            }
            break;
        case 4: { // the look-ups, and the keys
            const std::string text = in.row();
            checkKey(c, text);
            checkKey(c, in.anyBytes());
            const auto range = std::equal_range(model.begin(), model.end(), text, less);
            const auto first = static_cast<std::size_t>(range.first - model.begin());
            const auto last = static_cast<std::size_t>(range.second - model.begin());
            check(store.indexOf(text) == (first == last ? -1 : static_cast<long long>(first)));
            check(store.equalRange(text) == std::make_pair(first, last));
            long long before = -1;
            for (std::size_t i = first; i < last; ++i)
                if (model[i] == text)
                    before = static_cast<long long>(i);
            check(store.findExactBefore(text, first, last) == before);
            break;
        }
        case 5: { // assign: equal rows keep their given order
            std::vector<std::string> rows(in.byte() % 24);
            for (std::string& r : rows)
                r = in.row();
            store.assign(std::vector<std::string_view>(rows.begin(), rows.end()));
            model = rows;
            std::stable_sort(model.begin(), model.end(), less);
            break;
        }
        case 6:
            if (in.byte() % 4 == 0) {
                store.clear();
                model.clear();
            }
            break;
        default: { // every row at once, as Save takes them, in parts of any size; one by one at the end
            std::string expected;
            for (const std::string& row : model)
                expected += row + "\n";
            const plat::RowStore::Joined text = store.joined("\n");
            check(text.size() == expected.size());
            std::string joined(text.size(), '\0');
            const std::size_t part = 1 + in.byte() % 64;
            for (std::size_t at = 0; at < joined.size(); at += part)
                text.copy(at, joined.data() + at, std::min(part, joined.size() - at));
            check(joined == expected);
            break;
        }
        }
        check(store.size() == model.size());
    }
    for (std::size_t i = 0; i < model.size(); ++i)
        check(store.row(i) == model[i]);
    return 0;
}
