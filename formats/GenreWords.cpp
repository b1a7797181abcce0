/*
 * Parses the word list into two maps, one of exact forms and one of stems, each telling whether
 * the entry counts. Two sorted upper-case lists are then derived from the maps, while holds
 * answers from the maps themselves in lower case.
 */
#include "formats/GenreWords.h"

#include "platform/codepage/CodePage.h"

#include <algorithm>

namespace velmo {
namespace {

// Stripping the CR as well lets lists with CR LF line ends parse like those with LF.
std::string_view trimmed(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

// Lower-case letters with a hyphen only between them.
bool isEntryWord(std::string_view w) {
    if (w.empty() || w.front() == '-' || w.back() == '-')
        return false;
    return std::all_of(w.begin(), w.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        // The byte values are å, ä, ö, š and ž in Windows-1252. Upper-case letters fail here, so
        // an entry written with them is a bad line.
        return c == '-' || (b >= 'a' && b <= 'z') || b == 0xE5 || b == 0xE4 || b == 0xF6 || b == 0x9A ||
               b == 0x9E;
    });
}

} // namespace

GenreWords::GenreWords(std::string_view text, std::vector<std::size_t>* badLines) {
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank and comment lines are skipped, so that reported numbers match the
        // lines of the text.
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        // The marks come off from the outside in: "!sana*" leaves "sana" with counts false and
        // stem true. A lone "!" or "*" leaves an empty word, which isEntryWord refuses.
        const bool counts = line.front() != '!';
        if (!counts)
            line.remove_prefix(1);
        const bool stem = !line.empty() && line.back() == '*';
        if (stem)
            line.remove_suffix(1);
        const auto word = plat::win1252::fromUtf8(line);
        if (!word || !isEntryWord(*word)) {
            if (badLines)
                badLines->push_back(number);
            continue;
        }
        if (stem) {
            // Assignment lets a later line override an earlier one for the same word and map.
            stems_[*word] = counts;
            longestStem_ = std::max(longestStem_, word->size());
        } else {
            exact_[*word] = counts;
        }
    }
    // Hyphenated entries stay out of both lists, but holds still finds them in the maps.
    for (const auto& [word, counts] : exact_)
        if (counts && word.find('-') == std::string::npos)
            forms_.push_back(plat::win1252::upper(word));
    std::sort(forms_.begin(), forms_.end());
    bases_ = forms_;
    for (const auto& [stem, counts] : stems_)
        if (counts && stem.find('-') == std::string::npos)
            bases_.push_back(plat::win1252::upper(stem));
    std::sort(bases_.begin(), bases_.end());
    // A word listed both as a form and as a stem would otherwise appear twice.
    bases_.erase(std::unique(bases_.begin(), bases_.end()), bases_.end());
}

bool GenreWords::holds(std::string_view word) const {
    const std::string w = plat::win1252::lower(word);
    if (const auto at = exact_.find(w); at != exact_.end())
        return at->second;
    // Trying the longest prefix first lets an exception beat a shorter stem: with "sana*" and
    // "!sanat*", "sanaton" meets "sanat" at n = 5 and returns false.
    for (std::size_t n = std::min(w.size(), longestStem_); n > 0; --n)
        if (const auto at = stems_.find(w.substr(0, n)); at != stems_.end())
            return at->second;
    return false;
}

} // namespace velmo
