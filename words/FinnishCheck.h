#pragma once
// Voikko asked as a Finn writes a word: the program's words are upper case, but Voikko takes an
// all-capital word for an abbreviation (AA, SI, USA) and accepts it. A word is asked capitalised,
// as a name or the first word of a sentence is written (Voikko takes a common word so too), and
// read in lower case. An abbreviation never passes.

#include "engine/Partners.h"
#include "platform/speller/Speller.h"

#include <memory>
#include <string>
#include <vector>

namespace velmo {

class FinnishCheck {
public:
    // Voikko of this thread's own; a backend given replaces it (a test's).
    FinnishCheck();
    explicit FinnishCheck(std::shared_ptr<plat::SpellBackend> backend);

    bool available() const { return available_; }
    // Whether a word (upper case) is a word of the language, or a proper name.
    bool isWord(const std::string& word) const;
    // Its readings, abbreviations left out; abbreviation, when given, tells whether it is known as
    // an abbreviation alone.
    std::vector<Reading> readings(const std::string& word, bool* abbreviation = nullptr) const;

private:
    std::shared_ptr<plat::SpellBackend> backend_;
    bool available_ = false;
};

// A word (upper case) as a name is written: its first letter upper case, the rest lower.
std::string capitalised(const std::string& word);

} // namespace velmo
