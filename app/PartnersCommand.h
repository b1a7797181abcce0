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

// What the arguments after --parit ask, read as a GNU program reads its options: the word, and
// options of order (--osuvin, --lyhin, --aakkosjarjestys) and of filters (--siistit,
// --perusmuodot, --ei-erisnimia, --alku=ALKU or --alku ALKU; the Finnish letters of the names may
// be written as ASCII), before or after the word; "--" ends the options. The first of -h/--help,
// -V/--version or a wrong option decides.
struct PartnerRequest {
    enum class Asks { Partners, Help, Version, Wrong };
    Asks asks = Asks::Partners;
    // The word as typed, its parts joined by spaces (the locale's encoding).
    std::string typed;
    PartnerOrder order = PartnerOrder::Apt;
    PartnerFilter filter;
    // Wrong: what is wrong, for standard error (the locale's encoding), no line end.
    std::string wrong;
};
PartnerRequest readPartnerArguments(const std::vector<std::string>& arguments);

// arguments as given after --parit (the locale's encoding), as readPartnerArguments reads them;
// help and version are the caller's. 0 with the partners, and a line on standard error when there
// are none or a word list is missing; 2 and a message naming the problem for a missing or
// malformed word or option; 1 and a message when no word list or no word check is there. Each
// message begins with the program's name.
CommandOutput partnersCommand(const std::vector<std::string>& arguments, const WordSourcePaths& paths = {});

} // namespace velmo
