#pragma once
// Spell checking and analysis of single Finnish words by Voikko, on Windows-1252 text. Without a
// Finnish dictionary installed it is unavailable, accepts nothing and analyses nothing; it never
// fails.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// One reading of a word, as Voikko gives it (Windows-1252): its base form, its word class
// ("nimisana", "etunimi", ...) and its structure, one letter code a character with "=" before
// each member of a compound ("=ppppp=ppppp" for "hintalappu").
struct WordAnalysis {
    std::string baseForm;
    std::string wordClass;
    std::string structure;
    // A noun's case and number as Voikko names them ("sisaolento singular"); empty for a verb.
    std::string inflection = {};
};

// Where the words are checked; Voikko unless replaced (e.g. by a fixed list of words).
class SpellBackend {
public:
    virtual ~SpellBackend() = default;
    // False when no dictionary could be opened.
    virtual bool available() = 0;
    virtual bool accepts(const std::string& word) = 0;
    // A backend that only checks words knows no readings.
    virtual std::vector<WordAnalysis> analyze(const std::string&) { return {}; }
};

// Voikko for a language code such as "fi"; unavailable when that language has no dictionary.
std::unique_ptr<SpellBackend> voikkoBackend(const std::string& language);

class Speller {
public:
    // Whether a Finnish dictionary is there; the first use opens it.
    static bool available();
    // Whether word (a single word, any case) is spelled right; false while unavailable.
    static bool accepts(const std::string& word);
    // Every reading of word in the dictionary's order; empty when it is unknown or unavailable.
    static std::vector<WordAnalysis> analyze(const std::string& word);

    // Replaces the backend; nullptr restores Finnish Voikko.
    static void setBackend(std::unique_ptr<SpellBackend> backend);
};

} // namespace plat
