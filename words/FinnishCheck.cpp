/*
 * Asks a spelling backend about single words, recasing each one first. Whether the backend is
 * available is read once, at construction; without it isWord says false and readings is empty.
 */
#include "words/FinnishCheck.h"

#include "platform/codepage/CodePage.h"

namespace velmo {

FinnishCheck::FinnishCheck() : FinnishCheck(plat::voikkoBackend("fi")) {}

// backend_ is declared before available_ and so is set first; the check must read the member, as
// the parameter has been moved from.
FinnishCheck::FinnishCheck(std::shared_ptr<plat::SpellBackend> backend)
    : backend_(std::move(backend)), available_(backend_ && backend_->available()) {}

std::string capitalised(const std::string& word) {
    std::string out = plat::win1252::lower(word);
    if (!out.empty())
        out[0] = plat::win1252::upper(out[0]);
    return out;
}

bool FinnishCheck::isWord(const std::string& word) const {
    if (!available_ || word.empty())
        return false;
    return backend_->accepts(capitalised(word));
}

std::vector<Reading> FinnishCheck::readings(const std::string& word, bool* abbreviation) const {
    std::vector<Reading> out;
    bool any = false;
    if (available_)
        for (auto& a : backend_->analyze(plat::win1252::lower(word))) {
            any = true;
            if (a.wordClass != "lyhenne")
                out.push_back({std::move(a.baseForm), std::move(a.wordClass), std::move(a.structure),
                               std::move(a.inflection)});
        }
    if (abbreviation)
        *abbreviation = any && out.empty();
    // With only "lyhenne" analyses the result is empty and the flag true; with no analysis at all
    // the flag is false.
    return out;
}

} // namespace velmo
