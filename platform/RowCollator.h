#pragma once
// The one comparison of list rows: locale-aware and blind to case, done by ICU. Serves both the
// sort order and the duplicate test. Thread-compatible: use one instance per thread.

#include <memory>
#include <string>
#include <string_view>

namespace plat {

class RowCollator {
public:
    // locale: an ICU locale id such as "fi_FI" or "en_US".
    explicit RowCollator(const std::string& locale);
    ~RowCollator();

    // The collation locale of the user: LC_ALL, LC_COLLATE, LANG (first one set); Finnish when
    // that is empty, C or POSIX.
    static std::string localeFromEnvironment();
    static std::shared_ptr<const RowCollator> fromEnvironment();

    const std::string& locale() const { return locale_; }

    // Appends the NUL-terminated ICU sort key of a Windows-1252 row to out.
    void appendSortKey(std::string_view row, std::string& out) const;
    // <0, 0, >0 as a sorts before, with or after b.
    int compare(std::string_view a, std::string_view b) const;

private:
    std::string locale_;
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace plat
