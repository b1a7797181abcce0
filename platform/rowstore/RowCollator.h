#pragma once
// The one comparison of list rows: locale-aware and blind to case, ICU's. Serves both the sort
// order and the duplicate test. Sort keys are ICU's to the byte, written from a table of the 256
// bytes' weights read from ICU the first time one is asked for, and by ICU itself for rows the
// table does not cover. Thread-compatible: use one instance per thread.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

class RowCollator {
public:
    // locale: an ICU locale id such as "fi_FI" or "en_US".
    explicit RowCollator(const std::string& locale);
    ~RowCollator();
    RowCollator(const RowCollator&) = delete;
    RowCollator& operator=(const RowCollator&) = delete;

    // The collation locale of the user: LC_ALL, LC_COLLATE, LANG (the first not empty), less
    // its encoding and modifier; the fallback locale when that leaves nothing, C or POSIX.
    static std::string localeFromEnvironment();
    // The locale for a user who names none; the program hands it in at start-up. Until then it
    // is ICU's root collation ("").
    static void setFallbackLocale(const std::string& locale);
    static std::shared_ptr<const RowCollator> fromEnvironment();

    // An independent collator with the same settings, for another thread.
    std::unique_ptr<RowCollator> clone() const;

    const std::string& locale() const { return locale_; }

    // The tests' reference for sortKey: appends the NUL-terminated ICU sort key of a
    // Windows-1252 row to out.
    void appendSortKey(std::string_view row, std::string& out) const;
    // Writes the NUL-terminated sort key of row to out when it fits in capacity bytes; returns
    // its length with the NUL either way, so a caller can retry with a buffer that large.
    std::size_t sortKey(std::string_view row, unsigned char* out, std::size_t capacity) const;
    // The first 16 bytes of row's sort key, zero past its end (NUL included).
    void sortKeyStart(std::string_view row, unsigned char (&out)[16]) const;
    // sortKey as ICU itself writes it, for every row: the judge of the faster way.
    std::size_t icuSortKey(std::string_view row, unsigned char* out, std::size_t capacity) const;
    // Whether row's key is written from the table of byte weights rather than by ICU.
    bool keyedByTable(std::string_view row) const;
    // <0, 0, >0 as a sorts before, with or after b.
    int compare(std::string_view a, std::string_view b) const;

private:
    struct Impl;
    RowCollator(std::string locale, std::unique_ptr<Impl> impl);

    std::string locale_;
    std::unique_ptr<Impl> d;
};

} // namespace plat
