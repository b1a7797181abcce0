// The word lists the program keeps of its own: the judged lexicon's cache, which reads damaged
// bytes as nothing and whole ones back as they were written, and the genre's list, whose entries
// decide each word the same however it is written.

#include "formats/GenreWords.h"
#include "formats/LexiconCache.h"
#include "platform/codepage/CodePage.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // As a cache: nothing, or a lexicon that writes back to the same bytes.
    if (const auto lexicon = velmo::lexiconOfCacheBytes(bytes, "avain"))
        if (velmo::lexiconCacheBytes(*lexicon, "avain") != bytes)
            __builtin_trap();
    // As a genre's list: a word holds alike in either case, and a lexicon of the bytes' words
    // made into a cache reads back.
    const velmo::GenreWords genre(bytes);
    std::vector<std::string> words;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string word(bytes.substr(start, end - start));
        if (genre.holds(word) != genre.holds(plat::win1252::upper(word)))
            __builtin_trap();
        words.push_back(plat::win1252::upper(word));
        start = end + 1;
    }
    const velmo::Lexicon lexicon(words);
    const auto back = velmo::lexiconOfCacheBytes(velmo::lexiconCacheBytes(lexicon, "K"), "K");
    if (!back || back->words() != lexicon.words())
        __builtin_trap();
    return 0;
}
