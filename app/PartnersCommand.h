#pragma once
// velmo2 --parit SANA [VALINTA...]: the ranked partners of one word on standard output, one a
// line, the partner and the careful result parted by a tab. No window and no display.

#include "words/WordSources.h"

#include <string>
#include <vector>

namespace velmo {

struct CommandOutput {
    int exitCode = 0;
    // For standard output, Windows-1252.
    std::string out;
    // For standard error, already in the locale's encoding: it names an argument as it was given.
    std::string err;
};

// arguments as given after --parit (the locale's encoding): the word, and options of order
// (--osuvin, --lyhin, --aakkosjarjestys) and of filters (--siistit, --perusmuodot,
// --ei-erisnimia, --alku=ETU; the Finnish letters of the names may be written as ASCII). 0 with
// the partners, and a line on standard error when there are none or a word list is missing; 2 and
// a message naming the problem for a missing or malformed word or option; 1 and a message when no
// word list or no word check is there.
CommandOutput partnersCommand(const std::vector<std::string>& arguments, const WordSourcePaths& paths = {});

} // namespace velmo
