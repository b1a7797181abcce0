#pragma once
// Spell checking of single Finnish words by Voikko, on Windows-1252 text. Without a Finnish
// dictionary installed it is unavailable and accepts nothing; it never fails.

#include <memory>
#include <string>

namespace plat {

// Where the words are checked; Voikko unless replaced (e.g. by a fixed list of words).
class SpellBackend {
public:
    virtual ~SpellBackend() = default;
    // False when no dictionary could be opened.
    virtual bool available() = 0;
    virtual bool accepts(const std::string& word) = 0;
};

// Voikko for a language code such as "fi"; unavailable when that language has no dictionary.
std::unique_ptr<SpellBackend> voikkoBackend(const std::string& language);

class Speller {
public:
    // Whether a Finnish dictionary is there; the first use opens it.
    static bool available();
    // Whether word (a single word, any case) is spelled right; false while unavailable.
    static bool accepts(const std::string& word);

    // Replaces the backend; nullptr restores Finnish Voikko.
    static void setBackend(std::unique_ptr<SpellBackend> backend);
};

} // namespace plat
