#pragma once
// velmo2 --parit SANA: the ranked partners of one word on standard output, one a line, the partner
// and the careful result parted by a tab. No window and no display.

#include "words/WordSources.h"

#include <string>

namespace velmo {

struct CommandOutput {
    int exitCode = 0;
    // Windows-1252 texts for standard output and standard error.
    std::string out, err;
};

// word as given on the command line (the locale's encoding): 0 with the partners; 2 and a message
// naming the problem for a missing or malformed word; 1 and a message when the word list or the
// word check is missing.
CommandOutput partnersCommand(const std::string& word, const std::string& indexPath = DictionaryIndexPath);

} // namespace velmo
