#pragma once
// The genre's words: the rude, bodily and slang words that spoonerisms lean on, as the project's
// word list writes them. UTF-8 text, one entry a line; "#" begins a comment line, blank lines are
// skipped, spaces and tabs around an entry are ignored:
//   sana     the form "sana" counts, as it is and no other form
//   sana*    every form that begins with "sana" counts ("sana" itself too): a stem
//   !sana    the form "sana" does not count, though a stem catches it
//   !sana*   no form that begins with "sana" counts, though a shorter stem catches it
// An exact entry decides before any stem; else the longest stem that begins the word decides.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmo {

class GenreWords {
public:
    GenreWords() = default;
    // The entries of a list's text; the numbers (from 1) of lines that are no entry go to
    // badLines when given.
    explicit GenreWords(std::string_view text, std::vector<std::size_t>* badLines = nullptr);

    // Whether a word (Windows-1252, any case) is one of the genre's.
    bool holds(std::string_view word) const;
    // The forms that count as they are (upper case): words of the genre, whatever list holds them.
    const std::vector<std::string>& forms() const { return forms_; }
    // The entries that count, exact forms and stems alike (upper case): what the genre's other
    // forms are made of.
    const std::vector<std::string>& bases() const { return bases_; }
    bool empty() const { return exact_.empty() && stems_.empty(); }

private:
    // Lower case; true where the entry counts, false for an exception.
    std::unordered_map<std::string, bool> exact_, stems_;
    std::size_t longestStem_ = 0;
    std::vector<std::string> forms_, bases_;
};

} // namespace velmo
