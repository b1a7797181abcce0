#include "platform/rowstore/RowCollator.h"

#include "platform/base/Exception.h"
#include "platform/codepage/CodePage.h"
#include "platform/rowstore/RowStoreWeights.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace plat {
namespace {

std::string& fallbackLocale() {
    static std::string locale;
    return locale;
}

// A row converted to UTF-16 for ICU. Rows are one byte a character and every Windows-1252 byte
// is one UTF-16 unit, so the length is known up front; short rows stay on the stack.
class Utf16 {
public:
    explicit Utf16(std::string_view row) {
        if (row.size() > static_cast<std::size_t>(INT32_MAX))
            throw std::length_error("row too long to collate");
        UChar* out = stack_.data();
        if (row.size() > stack_.size()) {
            heap_.resize(row.size());
            out = heap_.data();
        }
        for (std::size_t i = 0; i < row.size(); ++i)
            out[i] = win1252::toUnicode(static_cast<unsigned char>(row[i]));
        data_ = out;
        size_ = static_cast<std::int32_t>(row.size());
    }
    Utf16(const Utf16&) = delete;
    Utf16& operator=(const Utf16&) = delete;

    const UChar* data() const { return data_; }
    std::int32_t size() const { return size_; }

private:
    std::array<UChar, 256> stack_;
    std::vector<UChar> heap_;
    const UChar* data_ = nullptr;
    std::int32_t size_ = 0;
};

std::int32_t icuCapacity(std::size_t capacity) {
    return static_cast<std::int32_t>(std::min<std::size_t>(capacity, INT32_MAX));
}

} // namespace

struct RowCollator::Impl {
    UCollator* coll = nullptr;
    // The weights of the 256 bytes, read from coll the first time a key is asked for.
    std::once_flag built;
    std::shared_ptr<const rowstore::WeightTable> table;
    ~Impl() {
        if (coll)
            ucol_close(coll);
    }
    const rowstore::WeightTable& weights() {
        std::call_once(built, [this] { table = rowstore::WeightTable::build(coll); });
        return *table;
    }
};

// ICU 72's "fi" is CLDR's standard Finnish order: Å Ä Ö after Z, Ü a Y with an accent, and V and
// W two letters ("vesi" and "wesi" differ at the first level). Only "fi@collation=traditional"
// makes W a V with an accent; the locale we build from the environment never carries that
// keyword, since its modifier is stripped. Secondary strength: case does not count, accents do.
RowCollator::RowCollator(const std::string& locale) : locale_(locale), d(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    d->coll = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status))
        throw Exception(format("Cannot open the collation of locale %s", locale));
    ucol_setStrength(d->coll, UCOL_SECONDARY);
}

RowCollator::RowCollator(std::string locale, std::unique_ptr<Impl> impl)
    : locale_(std::move(locale)), d(std::move(impl)) {}

RowCollator::~RowCollator() = default;

std::string RowCollator::localeFromEnvironment() {
    std::string name;
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    name.erase(std::min(name.find_first_of(".@"), name.size()));
    if (name.empty() || name == "C" || name == "POSIX")
        return fallbackLocale();
    return name;
}

void RowCollator::setFallbackLocale(const std::string& locale) {
    fallbackLocale() = locale;
}

std::shared_ptr<const RowCollator> RowCollator::fromEnvironment() {
    return std::make_shared<const RowCollator>(localeFromEnvironment());
}

std::unique_ptr<RowCollator> RowCollator::clone() const {
    auto impl = std::make_unique<Impl>();
    UErrorCode status = U_ZERO_ERROR;
    impl->coll = ucol_clone(d->coll, &status);
    if (U_FAILURE(status))
        throw Exception(format("Cannot copy the collation of locale %s", locale_));
    d->weights();
    std::call_once(impl->built, [&] { impl->table = d->table; });
    return std::unique_ptr<RowCollator>(new RowCollator(locale_, std::move(impl)));
}

void RowCollator::appendSortKey(std::string_view row, std::string& out) const {
    const rowstore::WeightTable& table = d->weights();
    if (table.covers(row)) {
        const std::size_t old = out.size();
        out.resize(old + 2 * row.size() + 16);
        auto* dest = reinterpret_cast<unsigned char*>(out.data() + old);
        std::size_t length = table.key(row, dest, out.size() - old);
        if (length > out.size() - old) {
            out.resize(old + length);
            length = table.key(row, reinterpret_cast<unsigned char*>(out.data() + old), length);
        }
        out.resize(old + length);
        return;
    }
    const Utf16 text(row);
    const std::size_t old = out.size();
    // Keys run a little longer than the row; one guess covers nearly all of them.
    out.resize(old + 2 * row.size() + 16);
    auto* dest = reinterpret_cast<std::uint8_t*>(out.data() + old);
    auto length = static_cast<std::size_t>(
        ucol_getSortKey(d->coll, text.data(), text.size(), dest, icuCapacity(out.size() - old)));
    if (length > out.size() - old) {
        out.resize(old + length);
        dest = reinterpret_cast<std::uint8_t*>(out.data() + old);
        length = static_cast<std::size_t>(
            ucol_getSortKey(d->coll, text.data(), text.size(), dest, icuCapacity(length)));
    }
    out.resize(old + length);
}

std::size_t RowCollator::sortKey(std::string_view row, unsigned char* out, std::size_t capacity) const {
    const rowstore::WeightTable& table = d->weights();
    if (table.covers(row))
        return table.key(row, out, capacity);
    return icuSortKey(row, out, capacity);
}

std::size_t RowCollator::icuSortKey(std::string_view row, unsigned char* out, std::size_t capacity) const {
    const Utf16 text(row);
    return static_cast<std::size_t>(
        ucol_getSortKey(d->coll, text.data(), text.size(), out, icuCapacity(capacity)));
}

void RowCollator::sortKeyStart(std::string_view row, unsigned char (&out)[16]) const {
    if (d->weights().keyStart(row, out))
        return;
    std::array<unsigned char, 512> small;
    std::vector<unsigned char> large;
    std::size_t length = icuSortKey(row, small.data(), small.size());
    const unsigned char* key = small.data();
    if (length > small.size()) {
        large.resize(length);
        length = icuSortKey(row, large.data(), large.size());
        key = large.data();
    }
    const std::size_t kept = std::min<std::size_t>(length, 16);
    std::memcpy(out, key, kept);
    std::memset(out + kept, 0, 16 - kept);
}

bool RowCollator::keyedByTable(std::string_view row) const {
    return d->weights().covers(row);
}

int RowCollator::compare(std::string_view a, std::string_view b) const {
    const Utf16 ua(a);
    const Utf16 ub(b);
    return static_cast<int>(ucol_strcoll(d->coll, ua.data(), ua.size(), ub.data(), ub.size()));
}

} // namespace plat
