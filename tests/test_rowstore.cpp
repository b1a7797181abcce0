#include "platform/rowstore/RowCollator.h"
#include "platform/rowstore/RowStore.h"
#include "platform/text/Win1252.h"
#include "support/ExactRows.h"
#include "support/Text.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using plat::RowCollator;
using plat::RowStore;
using testing_support::cp;
using testing_support::findExact;

int sign(int v) {
    return (v > 0) - (v < 0);
}

std::vector<std::string> rowsOf(const RowStore& store) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < store.size(); ++i)
        rows.emplace_back(store.row(i));
    return rows;
}

std::vector<std::string_view> views(const std::vector<std::string>& rows) {
    return {rows.begin(), rows.end()};
}

std::string key(const RowCollator& collator, std::string_view row) {
    std::string out;
    collator.appendSortKey(row, out);
    return out;
}

// ---- Collation ----

TEST(RowCollator, FinnishOrder) {
    struct Case {
        const char* a;
        const char* b;
        int expected; // sign of compare(a, b)
    };
    const std::vector<Case> cases = {
        {"AAMU KAHVI", "KALA PUTKI", -1},
        {"KALA PUTKI", "VESI WALTTERI", -1},
        {"VESI WALTTERI", "ZEBRA VAUVA", -1},
        {"ZEBRA VAUVA", "ÅKE WAHLBERG", -1},
        {"ÅKE WAHLBERG", "ÖLJY MAKKARA", -1},
        {"Z", "Å", -1},
        {"Å", "Ä", -1},
        {"Ä", "Ö", -1},
        {"ZZZ", "ÄA", -1},
        // Case does not count.
        {"kala putki", "KALA PUTKI", 0},
        {"åke wahlberg", "ÅKE WAHLBERG", 0},
        {"öljy", "ÖLJY", 0},
        // Ü is a Y with an accent: among the Y's, but not equal to Y.
        {"YA", "ÜB", -1},
        {"ÜB", "YC", -1},
        {"Y", "Ü", -1},
        {"ü", "Ü", 0},
        // V and W are two letters, not one letter with two looks.
        {"vesi", "wesi", -1},
        {"VB", "WA", -1},
        {"WA", "VB", 1},
        // Accents count.
        {"e", "é", -1},
        {"resume", "résumé", -1},
        {"", "A", -1},
    };
    const RowCollator collator("fi_FI");
    for (const Case& c : cases) {
        const std::string a = cp(c.a);
        const std::string b = cp(c.b);
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(sign(collator.compare(a, b)), c.expected);
        EXPECT_EQ(sign(collator.compare(b, a)), -c.expected);
        // The stored keys must give the same order as the direct comparison.
        EXPECT_EQ(sign(std::strcmp(key(collator, a).c_str(), key(collator, b).c_str())), c.expected);
    }
}

TEST(RowCollator, SortKeyIsNulTerminatedAndReportsItsLengthWhenTooLong) {
    const RowCollator collator("fi_FI");
    const std::string row = cp("ÄITI KÄVELEE");
    const std::string full = key(collator, row);
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(full.back(), '\0');
    EXPECT_EQ(full.find('\0'), full.size() - 1);

    unsigned char small[4] = {};
    EXPECT_EQ(collator.sortKey(row, small, sizeof small), full.size());
    std::vector<unsigned char> exact(full.size());
    ASSERT_EQ(collator.sortKey(row, exact.data(), exact.size()), full.size());
    EXPECT_EQ(std::memcmp(exact.data(), full.data(), full.size()), 0);

    // appendSortKey appends: what was there stays.
    std::string out = "xy";
    collator.appendSortKey(row, out);
    EXPECT_EQ(out, "xy" + full);
}

TEST(RowCollator, CloneCollatesTheSame) {
    const RowCollator collator("fi_FI");
    const auto copy = collator.clone();
    EXPECT_EQ(copy->locale(), "fi_FI");
    for (const char* row : {"ÅKE WAHLBERG", "vesi", "wesi", "Ü"})
        EXPECT_EQ(key(*copy, cp(row)), key(collator, cp(row)));
}

std::string icuKey(const RowCollator& collator, std::string_view row) {
    std::string out(4 * row.size() + 64, '\0');
    out.resize(collator.icuSortKey(row, reinterpret_cast<unsigned char*>(out.data()), out.size()));
    return out;
}

// The keys written from the byte weights must be ICU's to the byte: every byte alone and beside
// every other, and longer rows, under locales with and without contractions of their own.
TEST(RowCollator, KeysFromTheByteWeightsAreIcus) {
    std::mt19937 rng(5);
    for (const char* locale : {"fi_FI", "da_DK", "cs_CZ", "en_US", "de_DE", "sv_SE", "ca_ES"}) {
        SCOPED_TRACE(locale);
        const RowCollator collator(locale);
        std::size_t covered = 0;
        for (int a = 0; a < 256; ++a) {
            const std::string one(1, static_cast<char>(a));
            ASSERT_EQ(key(collator, one), icuKey(collator, one)) << "byte " << a;
            covered += collator.keyedByTable(one);
            for (int b = 0; b < 256; ++b) {
                const std::string two = one + static_cast<char>(b);
                ASSERT_EQ(key(collator, two), icuKey(collator, two)) << "bytes " << a << " " << b;
            }
        }
        EXPECT_GT(covered, 200u);
        // A letter that ends the row's first sixteen and any byte after it, which may join it
        // in a contraction ("ch" in Czech) and change the key's start.
        for (char a = 'a'; a <= 'z'; ++a)
            for (int b = 0; b < 256; ++b) {
                const std::string row = std::string(15, 'k') + a + static_cast<char>(b) + "a";
                unsigned char start[16];
                collator.sortKeyStart(row, start);
                std::string expected = icuKey(collator, row).substr(0, 16);
                expected.resize(16, '\0');
                ASSERT_EQ(std::string(reinterpret_cast<const char*>(start), 16), expected) << row;
            }
        for (int i = 0; i < 20'000; ++i) {
            // Every other row of letters and spaces only, as most rows are.
            const bool plain = i % 2 == 0;
            std::string row(rng() % 40, ' ');
            for (char& c : row)
                c = static_cast<char>(plain       ? "aAkKlLsSzZ\xE4\xC4\xF6\xD6\xE5 -'"[rng() % 18]
                                      : rng() % 4 ? "aAkKlLsS\xE4\xC4\xF6\xD6 -'\xB7"[rng() % 17]
                                                  : rng() % 256);
            ASSERT_EQ(key(collator, row), icuKey(collator, row)) << row;
            unsigned char start[16];
            collator.sortKeyStart(row, start);
            std::string expected = icuKey(collator, row).substr(0, 16);
            expected.resize(16, '\0');
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(start), 16), expected) << row;
        }
    }
    // Finnish rows take the table, but "l" before a middle dot is a contraction of ICU's.
    const RowCollator finnish("fi_FI");
    EXPECT_TRUE(finnish.keyedByTable(cp("KALA PUTKI ÅÄÖ åäö-'")));
    EXPECT_FALSE(finnish.keyedByTable(cp("PAL·LA")));
}

// Sets the locale variables for one test and puts back what was there.
class CollatorEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_COLLATE", "LANG"};

    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i)
            set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(CollatorEnvironment, LocaleFromEnvironment) {
    struct Case {
        const char* lcAll; // nullptr: unset
        const char* lcCollate;
        const char* lang;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {nullptr, nullptr, "fi_FI.UTF-8", "fi_FI"},
        {nullptr, nullptr, "en_US", "en_US"},
        {"de_DE.UTF-8@euro", "sv_SE", "en_US", "de_DE"},
        {nullptr, "sv_SE.ISO-8859-1", "en_US.UTF-8", "sv_SE"},
        {"", "", "en_GB.UTF-8", "en_GB"}, // empty counts as not set
        {"", "ca_ES@valencia", nullptr, "ca_ES"},
        {"C", nullptr, "en_US.UTF-8", "fi_FI"}, // the first one set decides, even when it is C
        {nullptr, nullptr, "C", "fi_FI"},
        {nullptr, nullptr, "POSIX", "fi_FI"},
        {nullptr, nullptr, "C.UTF-8", "fi_FI"},
        {nullptr, nullptr, nullptr, "fi_FI"},
        {"", "", "", "fi_FI"},
        {nullptr, nullptr, ".UTF-8", "fi_FI"},
    };
    for (const Case& c : cases) {
        set("LC_ALL", c.lcAll);
        set("LC_COLLATE", c.lcCollate);
        set("LANG", c.lang);
        SCOPED_TRACE(std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "(unset)") + " LC_COLLATE=" +
                     (c.lcCollate ? c.lcCollate : "(unset)") + " LANG=" + (c.lang ? c.lang : "(unset)"));
        EXPECT_EQ(RowCollator::localeFromEnvironment(), c.expected);
        EXPECT_EQ(RowCollator::fromEnvironment()->locale(), c.expected);
    }
}

// ---- The store ----

class RowStoreTest : public ::testing::Test {
protected:
    std::shared_ptr<const RowCollator> collator = std::make_shared<const RowCollator>("fi_FI");
    RowStore store{collator};
};

TEST_F(RowStoreTest, AddReturnsSortedIndexAfterEqualRows) {
    struct Step {
        const char* row;
        std::size_t index;
    };
    const std::vector<Step> steps = {
        {"KALA PUTKI", 0},  {"AAMU KAHVI", 0},   {"ÖLJY MAKKARA", 2}, {"kala putki", 2}, {"Kala Putki", 3},
        {"ZEBRA VAUVA", 4}, {"ÅKE WAHLBERG", 5}, {"aamu kahvi", 1},   {"", 0},           {"VESI WALTTERI", 6},
    };
    for (const Step& s : steps)
        EXPECT_EQ(store.add(cp(s.row)), s.index) << s.row;
    std::vector<std::string> expected;
    for (const char* row : {"", "AAMU KAHVI", "aamu kahvi", "KALA PUTKI", "kala putki", "Kala Putki",
                            "VESI WALTTERI", "ZEBRA VAUVA", "ÅKE WAHLBERG", "ÖLJY MAKKARA"})
        expected.push_back(cp(row));
    EXPECT_EQ(rowsOf(store), expected);
}

TEST_F(RowStoreTest, IndexOfIgnoresCaseAndFindsTheFirst) {
    for (const char* row : {"KALA PUTKI", "AAMU KAHVI", "kala putki", "Kala Putki", "ÖLJY MAKKARA"})
        store.add(cp(row));
    struct Case {
        const char* text;
        long long index;
    };
    const std::vector<Case> cases = {
        {"kala PUTKI", 1}, {"KALA PUTKI", 1},   {"aamu kahvi", 0}, {"öljy makkara", 4},
        {"KALA PUTK", -1}, {"KALA PUTKIA", -1}, {"AAMU", -1},      {"ÄÄ", -1},
        {"", -1},          {"KÄLA PUTKI", -1}, // an accent is a difference
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.indexOf(cp(c.text)), c.index) << c.text;
    EXPECT_EQ(RowStore(collator).indexOf("A"), -1);
}

TEST_F(RowStoreTest, FindExactComparesBytesFromTheGivenIndex) {
    for (const char* row : {"kala putki", "KALA PUTKI", "Kala Putki", "AAMU KAHVI", "KALA PUTKI"})
        store.add(cp(row));
    // AAMU KAHVI, kala putki, KALA PUTKI, Kala Putki, KALA PUTKI
    struct Case {
        const char* text;
        std::size_t from;
        long long index;
    };
    const std::vector<Case> cases = {
        {"KALA PUTKI", 0, 2}, {"KALA PUTKI", 2, 2},   {"KALA PUTKI", 3, 4}, {"KALA PUTKI", 5, -1},
        {"kala putki", 0, 1}, {"kala putki", 2, -1},  {"Kala Putki", 0, 3}, {"KALA PUTKi", 0, -1},
        {"KALA", 0, -1},      {"KALA PUTKI ", 0, -1}, {"AAMU KAHVI", 0, 0}, {"AAMU KAHVI", 99, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findExact(store, cp(c.text), c.from), c.index) << c.text << " from " << c.from;
}

TEST_F(RowStoreTest, RemoveAndClear) {
    for (const char* row : {"A", "B", "C", "D"})
        store.add(row);
    store.remove(1);
    EXPECT_EQ(rowsOf(store), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(store.indexOf("d"), 2);
    EXPECT_EQ(store.indexOf("b"), -1);
    store.remove(2);
    store.remove(0);
    EXPECT_EQ(rowsOf(store), (std::vector<std::string>{"C"}));
    EXPECT_THROW(store.remove(1), std::out_of_range);
    EXPECT_THROW(store.row(1), std::out_of_range);

    const std::size_t small = store.memoryBytes();
    for (int i = 0; i < 1000; ++i)
        store.add("ROW " + std::to_string(i));
    EXPECT_GT(store.memoryBytes(), small);
    store.clear();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.indexOf("C"), -1);
    EXPECT_EQ(findExact(store, "C", 0), -1);
    EXPECT_LE(store.memoryBytes(), small);
    EXPECT_EQ(store.add("B"), 0u);
    EXPECT_EQ(store.add("A"), 0u);
    EXPECT_EQ(rowsOf(store), (std::vector<std::string>{"A", "B"}));
}

// New and every clear of an empty list go through these; a null source handed to the byte copies
// is undefined even for no bytes, which the sanitizer build reports.
TEST_F(RowStoreTest, EmptyAssignsAndClearsLeaveAWorkingStore) {
    const std::vector<std::function<void()>> steps = {
        [&] { store.assign({}); },
        [&] { store.clear(); },
        [&] { store.assign({std::string_view()}); },
        [&] { store.assign({}); },
        [&] { store.add(std::string_view()); },
        [&] { store.remove(0); },
    };
    for (const auto& step : steps)
        step();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.add("KALA PUTKI"), 0u);
    store.assign({});
    EXPECT_EQ(rowsOf(store), std::vector<std::string>{});
}

TEST_F(RowStoreTest, AssignSortsStablyAndKeepsEveryRow) {
    store.add("OLD ROW");
    const std::vector<std::string> rows = {"b", "B", "", "kala", "a", "A", "b", "", "a", "KALA", "Kala"};
    store.assign(views(rows));
    EXPECT_EQ(rowsOf(store),
              (std::vector<std::string>{"", "", "a", "A", "a", "b", "B", "b", "kala", "KALA", "Kala"}));
    EXPECT_EQ(store.indexOf("KALA"), 8);
    EXPECT_EQ(findExact(store, "KALA", 0), 9);
    EXPECT_EQ(store.indexOf("OLD ROW"), -1);
    // Rows added later go among them in order.
    EXPECT_EQ(store.add("KAla"), 11u);
    EXPECT_EQ(store.add("AA"), 5u);

    store.assign({});
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.add("X"), 0u);
}

// A loaded row longer than 16 MiB, more than a row being sorted has room to tell of its length.
TEST_F(RowStoreTest, AssignKeepsTheLengthOfAVeryLongRow) {
    const std::string huge = "B" + std::string((1 << 24) + 7, 'x');
    store.assign({"C", huge, "A"});
    EXPECT_EQ(rowsOf(store), (std::vector<std::string>{"A", huge, "C"}));
}

// Rows about as long as an index entry can tell, loaded, added, removed and compacted: each
// keeps its whole length.
TEST_F(RowStoreTest, RowsAroundTheLengthAnEntryHolds) {
    std::vector<std::string> rows;
    for (std::size_t length = 60; length <= 66; ++length)
        rows.push_back(std::string(1, static_cast<char>('A' + length - 60)) + std::string(length - 1, 'x'));
    store.assign(views(rows));
    EXPECT_EQ(rowsOf(store), rows);
    for (std::size_t length : {62u, 63u, 64u})
        store.add(std::string(1, 'Z') + std::string(length - 1, 'y'));
    // Removing most rows leaves holes enough for the rows to be written afresh.
    for (int i = 0; i < 6; ++i)
        store.remove(0);
    std::vector<std::string> expected(rows.begin() + 6, rows.end());
    for (std::size_t length : {62u, 63u, 64u})
        expected.push_back(std::string(1, 'Z') + std::string(length - 1, 'y'));
    EXPECT_EQ(rowsOf(store), expected);
    for (const std::string& row : expected)
        EXPECT_GE(store.indexOf(row), 0) << row.size();
}

TEST_F(RowStoreTest, HighBytesAndLongRows) {
    std::vector<std::string> rows;
    for (int b = 0x80; b <= 0xFF; ++b) {
        std::string row = "A";
        row += static_cast<char>(b);
        row += 'B';
        rows.push_back(row);
    }
    const std::string longA = std::string(99'999, 'A') + "B";
    const std::string longC = std::string(99'999, 'A') + "C";
    rows.push_back(longC);
    rows.push_back(longA);
    for (const std::string& row : rows)
        store.add(row);

    RowStore loaded(collator);
    loaded.assign(views(rows));
    for (const RowStore* s : {&store, &loaded}) {
        ASSERT_EQ(s->size(), rows.size());
        for (const std::string& row : rows) {
            const long long at = findExact(*s, row, 0);
            ASSERT_GE(at, 0);
            EXPECT_EQ(s->row(static_cast<std::size_t>(at)), row);
            EXPECT_GE(s->indexOf(row), 0);
        }
        for (std::size_t i = 1; i < s->size(); ++i)
            EXPECT_LE(collator->compare(s->row(i - 1), s->row(i)), 0) << i;
        // The long rows differ only in their last byte, far past any key prefix.
        const long long a = findExact(*s, longA, 0);
        const long long c = findExact(*s, longC, 0);
        EXPECT_LT(a, c);
        EXPECT_EQ(s->indexOf(longA), a);
        EXPECT_EQ(s->indexOf(longC), c);
    }
    EXPECT_EQ(rowsOf(store), rowsOf(loaded));
}

// Rows from a small alphabet in mixed case, so that equal rows are common.
// Up to four letters after stem, which comes in random case: a long stem makes keys that agree
// far beyond the bytes the store keeps of them.
std::vector<std::string> randomRows(std::size_t count, unsigned seed, const std::string& stem = "") {
    static const std::string letters = cp("aAkKvVwWzZåÅäÄöÖüÜyY ");
    std::mt19937 rng(seed);
    std::vector<std::string> rows(count);
    for (std::string& row : rows) {
        row = stem;
        for (char& c : row)
            if (rng() % 2 && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
        const std::size_t length = rng() % 5;
        for (std::size_t i = 0; i < length; ++i)
            row.push_back(letters[rng() % letters.size()]);
    }
    return rows;
}

// The order the store must give: by sort key, equal rows in the order they came.
std::vector<std::string> stableSorted(const RowCollator& collator, const std::vector<std::string>& rows) {
    std::vector<std::pair<std::string, std::size_t>> keyed;
    for (std::size_t i = 0; i < rows.size(); ++i)
        keyed.emplace_back(key(collator, rows[i]), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> sorted;
    for (const auto& k : keyed)
        sorted.push_back(rows[k.second]);
    return sorted;
}

const std::vector<std::string> kStems = {"", "kalaputki vesiwaltteri "};

TEST_F(RowStoreTest, AssignOfManyRowsMatchesAStableSort) {
    for (const std::string& stem : kStems) {
        SCOPED_TRACE("stem \"" + stem + "\"");
        // Enough rows for assign to share the work between threads.
        const std::vector<std::string> rows = randomRows(200'000, 7, stem);
        store.assign(views(rows));
        EXPECT_EQ(rowsOf(store), stableSorted(*collator, rows));
        // What Save writes, gathered on several threads.
        std::string expected;
        for (const std::string& row : rowsOf(store))
            expected += row + "\r\n";
        const RowStore::Joined text = store.joined("\r\n");
        std::string joined(text.size(), '?');
        text.copy(0, joined.data(), joined.size());
        EXPECT_TRUE(joined == expected) << "the joined rows differ";

        std::size_t characters = 0;
        for (const std::string& row : rows)
            characters += row.size();
        EXPECT_LE(store.memoryBytes() - characters, 64 * rows.size());

        for (const char* text : {"", "a", "KÄÖ", "vw", "Y Ü"}) {
            const std::string t = stem + cp(text);
            const long long first = store.indexOf(t);
            ASSERT_GE(first, 0) << text;
            EXPECT_NE(collator->compare(store.row(static_cast<std::size_t>(first)), t), 1);
            if (first > 0) {
                EXPECT_LT(collator->compare(store.row(static_cast<std::size_t>(first) - 1), t), 0) << text;
            }
        }
        for (const std::size_t i : {std::size_t{97}, std::size_t{123'456}}) {
            const long long exact = findExact(store, rows[i], 0);
            ASSERT_GE(exact, 0) << rows[i];
            EXPECT_EQ(store.row(static_cast<std::size_t>(exact)), rows[i]);
        }
    }
}

// A list large enough to be dealt into buckets by the first two bytes of its keys, with one bucket
// too large to sort at once (the rows that start "KA"): that run is dealt by its next byte in place,
// and a part that holds only two rows must still be sorted. Each such pair comes in reverse order.
TEST_F(RowStoreTest, TwoRowsAloneInAPartOfALargeRunComeOutInOrder) {
    std::mt19937 rng(5);
    const auto letters = [&](const std::string& from, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i)
            out += from[rng() % from.size()];
        return out;
    };
    std::vector<std::string> rows;
    const std::string pairs = "BDFGHJMNPRSTV";
    for (char c : pairs)
        for (const char* tail : {"ZZ", "AA"})
            rows.push_back(std::string("KA") + c + tail);
    for (int i = 0; i < 20'000; ++i)
        rows.push_back("KAL" + letters("ABCDEFGHIJKLMNOPRSTUVY", 5));
    for (int i = 0; i < 50'000; ++i)
        rows.push_back(letters("BCDFGHJLMNPRSTV", 2) + letters("0123456789", 4));
    ASSERT_GT(rows.size(), 65'536u);

    store.assign(views(rows));
    const std::vector<std::string> got = rowsOf(store);
    const std::vector<std::string> expected = stableSorted(*collator, rows);
    ASSERT_EQ(got.size(), expected.size());
    const auto differ = std::mismatch(got.begin(), got.end(), expected.begin());
    EXPECT_TRUE(differ.first == got.end())
        << "row " << differ.first - got.begin() << " is " << *differ.first << ", not " << *differ.second;
    for (char c : pairs) {
        const long long first = store.indexOf(std::string("KA") + c + "AA");
        EXPECT_EQ(store.indexOf(std::string("KA") + c + "ZZ"), first + 1) << c;
    }
}

// Many single adds and removes split and empty the index blocks and fill the arena with holes;
// a plain sorted vector tells what the store must hold.
TEST_F(RowStoreTest, AddsAndRemovesMatchASortedVector) {
    for (const std::string& stem : kStems) {
        SCOPED_TRACE("stem \"" + stem + "\"");
        RowStore store(collator);
        struct Held {
            std::string key;
            std::string row;
        };
        std::vector<Held> model;
        std::mt19937 rng(11);
        const std::vector<std::string> fresh = randomRows(12'000, 3, stem);
        std::vector<std::string> initial = randomRows(3'000, 5, stem);
        store.assign(views(initial));
        for (const std::string& row : stableSorted(*collator, initial))
            model.push_back({key(*collator, row), row});

        for (std::size_t step = 0; step < fresh.size(); ++step) {
            if (rng() % 3 == 0 && !model.empty()) {
                const std::size_t i = rng() % model.size();
                store.remove(i);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                const std::string& row = fresh[step];
                Held held{key(*collator, row), row};
                const auto at = std::upper_bound(model.begin(), model.end(), held,
                                                 [](const Held& a, const Held& b) { return a.key < b.key; });
                ASSERT_EQ(store.add(row), static_cast<std::size_t>(at - model.begin()));
                model.insert(at, std::move(held));
            }
            if (step % 1000 == 0 || step + 1 == fresh.size()) {
                ASSERT_EQ(store.size(), model.size());
                for (std::size_t i = 0; i < model.size(); ++i)
                    ASSERT_EQ(store.row(i), model[i].row) << "step " << step << " row " << i;
            }
        }
        // Then remove all but a few, which leaves the arena mostly holes.
        while (model.size() > 5) {
            const std::size_t i = rng() % model.size();
            store.remove(i);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (std::size_t i = 0; i < model.size(); ++i) {
            EXPECT_EQ(store.row(i), model[i].row);
            const auto first = std::find_if(model.begin(), model.end(),
                                            [&](const Held& h) { return h.row == model[i].row; });
            EXPECT_EQ(findExact(store, model[i].row, 0), first - model.begin());
        }
    }
}

} // namespace
