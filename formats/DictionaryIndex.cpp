/*
 * Turns index text into lexicon words in one pass, silently dropping a line that fails a step. The
 * words keep the order and the repeats of the index.
 */
#include "formats/DictionaryIndex.h"

#include "engine/Lexicon.h"
#include "platform/codepage/CodePage.h"
#include "platform/files/FileRead.h"

namespace velmo {

std::vector<std::string> indexHeadwords(std::string_view index) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start < index.size();) {
        std::size_t end = index.find('\n', start);
        if (end == std::string_view::npos)
            end = index.size();
        const std::string_view line = index.substr(start, end - start);
        // After a last line without a newline, start lands one past the size, which ends the loop.
        start = end + 1;
        // Without a tab, find gives npos and the whole line is the headword.
        const std::string_view headword = line.substr(0, line.find('\t'));
        if (headword.starts_with("00database"))
            continue;
        auto word = plat::win1252::fromUtf8(headword);
        if (!word)
            continue;
        *word = plat::win1252::upper(*word);
        if (isLexiconWord(*word))
            words.push_back(std::move(*word));
    }
    return words;
}

std::vector<std::string> readIndexHeadwords(const std::string& path) {
    return indexHeadwords(plat::readFile(path));
}

} // namespace velmo
