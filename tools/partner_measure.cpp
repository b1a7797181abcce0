// How well the partner search finds what people find: for each pair "A B" of a file of pairs we
// know (tools/known-pairs.tsv: "a b<TAB>x<TAB>y" lines of UTF-8, "#" comments), whether B is among
// the partners of A and at which rank, how varied the first rows are, whether any row is
// degenerate, and whether the marks call the careful result's words words. On the installed word
// lists and Voikko:
//   build/tools/partner_measure tools/known-pairs.tsv [--rows]

#include "engine/Words.h"
#include "platform/text/Win1252.h"
#include "words/WordSources.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace velmo;

namespace {

// Brings a word of the file into upper-case Windows-1252, the form in which A is searched and B is
// compared with the partners: "kissa" becomes "KISSA".
std::string upperOf(const std::string& utf8) {
    return plat::win1252::upper(plat::win1252::fromQt(QString::fromUtf8(utf8.c_str())));
}

std::string utf8Of(const std::string& text) {
    return plat::win1252::toQt(text).toUtf8().toStdString();
}

// An empty whole gives 0 instead of a division by zero; 3 of 8 gives 37.5.
double percent(std::size_t part, std::size_t whole) {
    return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0;
}

// The share of the first rows whose first result word a row above already showed.
std::pair<std::size_t, std::size_t> repeats(const std::vector<Partner>& partners, std::size_t rows) {
    std::set<std::string> shown;
    std::size_t repeated = 0, counted = 0;
    // counted stops at the shorter of the list and rows, so a list of 7 partners adds 7, not 20,
    // to the whole of the percentage.
    for (std::size_t i = 0; i < partners.size() && i < rows; ++i, ++counted) {
        const std::string first = twoWordsOf(partners[i].result)->first;
        // insert reports false for a word already in the set, which adds 1: first words X, Y, X, X
        // give 2 repeated of 4 counted.
        repeated += !shown.insert(first).second;
    }
    return {repeated, counted};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: partner_measure PAIRS [--rows]\n");
        return 2;
    }
    const bool showRows = argc > 2 && std::string(argv[2]) == "--rows";
    std::ifstream in(argv[1]);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        // Without a tab, find gives npos and substr keeps the whole line. "a b<TAB>x<TAB>y" leaves
        // "a b", split at its first space; a line with no space in that part is skipped.
        const std::string pair = line.substr(0, line.find('\t'));
        const auto space = pair.find(' ');
        if (space == std::string::npos)
            continue;
        pairs.emplace_back(upperOf(pair.substr(0, space)), upperOf(pair.substr(space + 1)));
    }
    const PartnerWords words = loadPartnerWords();
    if (!words.lexicon) {
        std::fprintf(stderr, "no word lists\n");
        return 1;
    }
    const Dictionary marks = voikkoDictionary({markWords()});
    const auto judges = partnerJudges();
    std::vector<WordJudge> judged;
    // One judge for each search thread, made once and lent to every search below.
    for (unsigned t = 0; t < partnerThreads(); ++t)
        judged.push_back(judges());

    std::map<std::string, std::vector<Partner>> partnersOf;
    std::size_t found = 0, first20 = 0, degenerate = 0, rows = 0, repeated = 0, counted = 0, marked = 0;
    std::vector<std::size_t> ranks;
    for (const auto& [a, b] : pairs) {
        // Pairs that share A share one search, and the row figures are added just at its first
        // pair: "A B" and "A C" make two lookups but one set of rows.
        auto [at, fresh] = partnersOf.try_emplace(a);
        if (fresh) {
            at->second = findPartners(a, {words.lexicon.get()}, judged);
            // Arranged before anything is measured, since both the repeats in the first rows and
            // the rank of B depend on the order.
            arrangePartners(at->second);
            const auto [r, c] = repeats(at->second, 20);
            repeated += r;
            counted += c;
            for (const Partner& p : at->second) {
                const auto w = twoWordsOf(p.result);
                ++rows;
                // Degenerate means that the result still holds A or the partner as one of its
                // words. A row adds 1 however many of the four tests hold.
                degenerate += w->first == p.word || w->second == p.word || w->first == a || w->second == a;
            }
        }
        const auto& partners = at->second;
        const auto it =
            std::find_if(partners.begin(), partners.end(), [&](const Partner& p) { return p.word == b; });
        if (it != partners.end()) {
            const auto rank = static_cast<std::size_t>(it - partners.begin());
            ++found;
            // rank counts from 0 here, so 19 is the last within the first 20; ranks keeps it from
            // 1, as it is printed.
            first20 += rank < 20;
            ranks.push_back(rank + 1);
        }
        const auto suggestions = suggestionsFor(a + " " + b, marks);
        marked += allWords(suggestions[1]);
        if (showRows)
            std::printf("%s %s\t%s\t%s\n", utf8Of(a).c_str(), utf8Of(b).c_str(),
                        it == partners.end() ? "-" : std::to_string(it - partners.begin() + 1).c_str(),
                        utf8Of(suggestions[1].result.value_or("")).c_str());
    }
    std::sort(ranks.begin(), ranks.end());
    std::printf("pairs %zu, words %zu\n", pairs.size(), partnersOf.size());
    std::printf("B among the partners of A  %5.1f %%\n", percent(found, pairs.size()));
    std::printf("B among the first 20       %5.1f %%\n", percent(first20, pairs.size()));
    // An even count takes the upper of the two middle ranks: 1, 3, 8, 20 gives index 2, so 8. This
    // needs the sort above.
    std::printf("median rank where found    %5zu\n", ranks.empty() ? 0 : ranks[ranks.size() / 2]);
    std::printf("first-20 rows repeating    %5.1f %% (of %zu)\n", percent(repeated, counted), counted);
    std::printf("degenerate rows            %5zu (of %zu)\n", degenerate, rows);
    std::printf("careful result all words   %5zu of %zu\n", marked, pairs.size());
    return 0;
}
