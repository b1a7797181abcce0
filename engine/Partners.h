#pragma once
// Partner search: for one word, the words of a lexicon with which the careful rule gives two words
// of the language, ranked. Pure text work: the word check and the analysis come as functions. The
// checks, the costly part, are shared among threads, each with a word test of its own.

#include "engine/Lexicon.h"
#include "engine/Suggestions.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace velmo {

// What an analysis tells of a result word. A word it cannot tell anything of counts as a common
// base form that is no compound.
struct WordKind {
    bool inflected = false;
    // Known only as a proper name (first name, surname, place name, ...).
    bool nameOnly = false;
    bool compound = false;
};

// One reading of a word by an analyser: its base form, word class ("nimisana", "etunimi", ...) and
// structure ("=" before each member of a compound), as Voikko gives them.
struct Reading {
    std::string baseForm, wordClass, structure;
};
// A word (upper case) is a base form when a reading has it as its base form, a name when every
// reading is a proper name, a compound when no reading is of one member.
WordKind kindOfReadings(const std::string& word, const std::vector<Reading>& readings);
// Whether there are readings and every one is a proper name ("Hilma", "Helsinki").
bool nameOnlyOfReadings(const std::vector<Reading>& readings);

enum class PartnerWordProblem { None, Missing, NotOneWord, NotLetters, NoVowel };
// Why word (upper case) can have no partners.
PartnerWordProblem partnerWordProblem(const std::string& word);

struct Partner {
    std::string word;
    // The careful rule's result of "WORD PARTNER"; both its words pass the word check.
    std::string result;
    WordKind kinds[2];
    // How many of the partner and the two result words are words of the user's list.
    int inList = 0;
    // How many of the result words are words of the lexicons: those a dictionary lists are the
    // common ones, where the word check also knows rare words and forms.
    int listed = 0;
};

// One thread's judge of words: the word check and, when there is an analyser, each word's
// readings, which give the compounds' members to the careful rule and the kinds to the ranking.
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
// an earlier lexicon holds is taken once. Each result is the careful rule's, with the compounds'
// members it needs. The candidates of one head share the check of the first result word, which
// takes only their head. workers threads do the checks, each with its own judge, and give each
// partner its result words' kinds. Once cancelled is set the search ends early with what it has.
std::vector<Partner> findPartners(const std::string& word, const std::vector<const Lexicon*>& lexicons,
                                  const WordJudgeMaker& makeJudge, unsigned workers = 1,
                                  const std::atomic<bool>* cancelled = nullptr);
// The same with judges made beforehand, one a thread, kept from search to search.
std::vector<Partner> findPartners(const std::string& word, const std::vector<const Lexicon*>& lexicons,
                                  const std::vector<WordJudge>& judges,
                                  const std::atomic<bool>* cancelled = nullptr);

// Gives each partner its list count and puts the best first: base forms before inflected ones,
// common words before proper names, non-compounds before compounds, words of 5 to 10 letters
// before shorter and longer ones, words of the user's list first, result words that the lexicons
// list first; the partners alphabetically last.
void rankPartners(std::vector<Partner>& partners, const Lexicon* userWords);

} // namespace velmo
