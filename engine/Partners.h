#pragma once
// Partner search: for one word, the words of the lexicons with which the careful rule gives two
// words, ranked. Pure text work: what the lexicons know of their words comes with them, the word
// check of other words and their analysis come as functions. The checks are shared among threads,
// each with a word judge of its own.

#include "engine/Lexicon.h"
#include "engine/Suggestions.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmo {

// One reading of a word by an analyser: its base form, word class ("nimisana", "etunimi", ...) and
// structure ("=" before each member of a compound), as Voikko gives them.
struct Reading {
    std::string baseForm, wordClass, structure;
    // A noun's case and number ("sisaolento singular"); empty for a verb.
    std::string inflection = {};
};
// A word (upper case) is a base form when a reading has it as its base form, a name when every
// reading is a proper name, a compound when no reading is of one member.
WordKind kindOfReadings(const std::string& word, const std::vector<Reading>& readings);
// Whether there are readings and every one is a proper name ("Hilma", "Helsinki").
bool nameOnlyOfReadings(const std::vector<Reading>& readings);
// The base forms of the readings as numbers (lemmaNumber), those of readings that are no proper
// names first: the first two that differ, into facts' lemma and otherLemma (0 for none).
void lemmasOfReadings(const std::vector<Reading>& readings, WordFacts& facts);
// The case and number of the first reading that is not a proper name, else of the first, as a
// number (WordFacts::form).
std::uint8_t formOfReadings(const std::vector<Reading>& readings);

enum class PartnerWordProblem { None, Missing, NotOneWord, NotLetters, NoVowel };
// Why word (upper case) can have no partners.
PartnerWordProblem partnerWordProblem(const std::string& word);

struct Partner {
    std::string word;
    // The careful rule's result of "WORD PARTNER"; both its words are words.
    std::string result;
    WordKind kinds[2];
    // The sources that hold each result word (WordSource bits), and whether a lexicon holds it at
    // all: one that no lexicon holds is a word to the word check alone.
    std::uint8_t sources[2] = {0, 0};
    bool inLexicon[2] = {false, false};
    // The sources that hold the partner itself, and the number of its base form (0: not known).
    std::uint8_t partnerSources = 0;
    std::uint32_t partnerLemma = 0;
    // For a noun in a case of its own: whether the partner stands in the same case and number
    // (KURKUSSA, PÖYDÄSSÄ). Always for a word in its base form, a verb or one of no known case.
    bool endingFits = true;

    // Whether a result word is one of the genre's words.
    bool genre() const { return ((sources[0] | sources[1]) & GenreWord) != 0; }
};

// One thread's judge of the words no lexicon holds: the word check and, when there is an
// analyser, each word's readings, which give the compounds' members to the careful rule, and the
// kinds and base forms to the ranking of words the lexicons have not analysed.
struct WordJudge {
    WordTest isWord;
    std::function<std::vector<Reading>(const std::string& word)> readings;
};
// Makes a judge; each thread of a search uses one alone.
using WordJudgeMaker = std::function<WordJudge()>;

// Where the later members of a compound begin, by its first reading that is not a proper name,
// else its first ({5} for HINTALAPPU); empty for one member or a structure that does not fit.
std::vector<std::size_t> membersOfReadings(const std::string& word, const std::vector<Reading>& readings);

// The partners of word (upper case) among the lexicons' words, in the lexicons' order; a word that
// an earlier lexicon holds is taken once. A result word is a word when a lexicon holds it or the
// judge's word check takes it. Each result is the careful rule's, with the compounds' members it
// needs. A result that gives the word or the partner back unchanged is none, nor one that only
// exchanges their endings (the result's words are forms of the partner and of the word). The
// candidates of one head share the check of the first result word, which takes only their head.
// workers threads do the checks, each with its own judge. Once cancelled is set the search ends
// early with what it has.
std::vector<Partner> findPartners(const std::string& word, const std::vector<const Lexicon*>& lexicons,
                                  const WordJudgeMaker& makeJudge, unsigned workers = 1,
                                  const std::atomic<bool>* cancelled = nullptr);
// The same with judges made beforehand, one a thread, kept from search to search.
std::vector<Partner> findPartners(const std::string& word, const std::vector<const Lexicon*>& lexicons,
                                  const std::vector<WordJudge>& judges,
                                  const std::atomic<bool>* cancelled = nullptr);

// The orders in which partners are shown.
enum class PartnerOrder {
    // "osuvin": results with the genre's words first, then those whose words are in real use (the
    // lexicons hold them) before those the word check alone knows; within each, the best partner
    // of each first result word first, then the second best of each, and so on (a partner's other
    // forms after the others); best by the ending (an inflected word's partners of its ending),
    // the list's words, common words (the dictionary's and their forms), base forms, names,
    // compounds, words of 5 to 10 letters.
    Apt,
    // "lyhin": the shortest results first, then as Apt.
    Shortest,
    // "aakkosjärjestys": the partners in the Finnish alphabet's order.
    Alphabetical,
};

// Which partners are shown.
struct PartnerFilter {
    // "siistit": none of the genre's words, in the partner or its result.
    bool clean = false;
    // "vain perusmuodot": both result words base forms.
    bool baseFormsOnly = false;
    // "ei erisnimiä": no result word a proper name only.
    bool noNames = false;
    // Partners that begin with it (upper case); empty for all.
    std::string prefix;

    bool passes(const Partner& p) const;
};

// Drops the partners that filter leaves out and puts the rest in order.
void arrangePartners(std::vector<Partner>& partners, PartnerOrder order = PartnerOrder::Apt,
                     const PartnerFilter& filter = {});

// Finnish alphabetical order of upper-case words: A to Z, then Å, Ä, Ö.
bool alphabeticallyBefore(std::string_view a, std::string_view b);

} // namespace velmo
