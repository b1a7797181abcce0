#include "engine/Suggestions.h"

#include "engine/Letters.h"
#include "engine/Transform.h"
#include "engine/Words.h"

#include <string_view>

namespace velmo {
namespace {

// ---- A word as the rules take it apart -------------------------------------------------------

// A word as onset (the leading non-vowels), head vowel, the head's length and the rest.
struct Parts {
    std::string word;
    std::string onset;
    char head = '\0';
    std::size_t length = 0;
    // The whole first vowel run, of which the head is the start, and what follows it.
    std::string run;
    std::string afterRun;
    // Where the word's second member begins; npos for a word of one member.
    std::size_t member = std::string::npos;
};

std::optional<Parts> partsOf(const std::string& word, const Dictionary& dictionary) {
    std::size_t i = 0;
    while (i < word.size() && !isVowelLetter(word[i]))
        ++i;
    if (i == word.size())
        return std::nullopt;
    Parts p;
    p.word = word;
    p.onset = word.substr(0, i);
    p.head = word[i];
    std::size_t end = i;
    while (end < word.size() && word[end] == p.head)
        ++end;
    p.length = end - i;
    std::size_t runEnd = i;
    while (runEnd < word.size() && isVowelLetter(word[runEnd]))
        ++runEnd;
    p.run = word.substr(i, runEnd - i);
    p.afterRun = word.substr(runEnd);
    if (dictionary.members)
        for (std::size_t m : dictionary.members(word))
            if (m > i && m < word.size()) {
                p.member = m;
                break;
            }
    return p;
}

struct SplitText {
    TwoWords words;
    Parts first, second;
};

std::optional<SplitText> split(const std::string& text, const Dictionary& dictionary) {
    auto words = twoWordsOf(text);
    if (!words)
        return std::nullopt;
    auto first = partsOf(words->first, dictionary);
    auto second = partsOf(words->second, dictionary);
    if (!first || !second)
        return std::nullopt;
    return SplitText{std::move(*words), std::move(*first), std::move(*second)};
}

// How many characters from offset on lie in the word's first member.
std::size_t inFirstMember(const Parts& p, std::size_t offset) {
    if (p.member == std::string::npos)
        return std::string::npos;
    return p.member > offset ? p.member - offset : 0;
}

// ---- Vowel harmony, which "Tarkka" and "Tavu" restore -----------------------------------------

// The first vowel of a run that is not neutral decides.
Harmony harmonyOfRun(const std::string& run) {
    for (char c : run)
        if (harmonyOf(c) != Harmony::Neutral)
            return harmonyOf(c);
    return Harmony::Neutral;
}

// The first count characters of rest mapped; the later members of a compound keep their own
// harmony.
std::string harmonised(std::string rest, std::size_t count, char (*map)(char)) {
    for (std::size_t i = 0; i < rest.size() && i < count; ++i)
        rest[i] = map(rest[i]);
    return rest;
}

// start + rest where the rest's first count characters follow the harmony h; for a neutral h the
// word check picks the one form of the rest that makes a word, else the rest stays.
std::string withHarmony(const std::string& start, const std::string& rest, std::size_t count, Harmony h,
                        const WordTest& isWord) {
    if (h == Harmony::Back)
        return start + harmonised(rest, count, toBack);
    if (h == Harmony::Front)
        return start + harmonised(rest, count, toFront);
    const std::string unchanged = start + rest;
    if (!isWord || isWord(unchanged))
        return unchanged;
    const std::string back = start + harmonised(rest, count, toBack);
    const std::string front = start + harmonised(rest, count, toFront);
    const bool backIsWord = back != unchanged && isWord(back);
    const bool frontIsWord = front != unchanged && isWord(front);
    if (backIsWord != frontIsWord)
        return backIsWord ? back : front;
    return unchanged;
}

// ---- "Tarkka": diphthongs and the careful word ---------------------------------------------------

bool isDiphthong(char first, char second) {
    static constexpr std::string_view pairs[] = {"IE", "UO", "Y\xD6", "AI",    "AU",    "EI",
                                                 "EU", "EY", "IU",    "IY",    "OI",    "OU",
                                                 "UI", "YI", "\xC4I", "\xC4Y", "\xD6I", "\xD6Y"};
    for (auto p : pairs)
        if (p[0] == first && p[1] == second)
            return true;
    return false;
}

bool isOpening(char first, char second) {
    return (first == 'I' && second == 'E') || (first == 'U' && second == 'O') ||
           (first == 'Y' && second == '\xD6');
}

// The second vowel that makes an opening diphthong after v; NUL when there is none.
char openingPartner(char v) {
    return v == 'I' ? 'E' : v == 'U' ? 'O' : v == 'Y' ? '\xD6' : '\0';
}

// One careful word: the other word's onset and head vowel, length times, then this word's rest
// after that many letters of its head.
std::string carefulWord(const Parts& own, std::size_t length, const Parts& other, const WordTest& isWord) {
    const char v = other.head;
    const std::string start = other.onset + std::string(length, v);
    const std::size_t restAt = own.onset.size() + length;
    std::string rest = own.word.substr(restAt);
    // The same head vowel leaves the rest as it is.
    if (v == own.head)
        return start + rest;
    if (!rest.empty() && isVowelLetter(rest[0])) {
        const char x = rest[0];
        if (!isDiphthong(v, x) && v != x && isOpening(own.head, x) && openingPartner(v))
            rest[0] = openingPartner(v);
    }
    return withHarmony(start, rest, inFirstMember(own, restAt), harmonyOf(v), isWord);
}

// ---- Phrases: the outer words, function words left in place ------------------------------------

bool isFunctionWord(const std::string& word) {
    static constexpr std::string_view words[] = {
        "JA",    "SEK\xC4", "TAI",   "ELI",  "MUTTA", "VAAN", "KUN", "JOS",     "ETT\xC4",
        "ETTEI", "JOTTA",   "KOSKA", "KUIN", "NIIN",  "ON",   "OLI", "OVAT",    "OLE",
        "EI",    "EIK\xC4", "EN",    "ET",   "SE",    "NE",   "JO",  "MY\xD6S", "VAIN"};
    for (auto w : words)
        if (w == word)
            return true;
    return false;
}

// The pair of the phrase's first and last word that are not function words, when that is not
// simply its first two words: their places in the phrase.
std::optional<std::pair<std::size_t, std::size_t>> outerPair(const std::vector<std::string>& words) {
    if (words.size() < 3)
        return std::nullopt;
    std::size_t first = 0, last = words.size() - 1;
    while (first < words.size() && isFunctionWord(words[first]))
        ++first;
    while (last > first && isFunctionWord(words[last]))
        --last;
    if (first >= last || (first == 0 && last == 1))
        return std::nullopt;
    return std::pair{first, last};
}

// ---- The table of every rule ---------------------------------------------------------------------

struct RuleEntry {
    Rule rule;
    std::optional<std::string> (*apply)(const std::string& text, const Dictionary& dictionary);
};

const RuleEntry kRules[] = {
    {Rule::TwoLetters, [](const std::string& t, const Dictionary&) { return twoLetterRule(t); }},
    {Rule::Careful, [](const std::string& t, const Dictionary& d) { return carefulRule(t, d); }},
    {Rule::Consonants, [](const std::string& t, const Dictionary&) { return consonantRule(t); }},
    {Rule::Syllable, [](const std::string& t, const Dictionary& d) { return syllableRule(t, d); }},
};

std::vector<WordMark> marksOf(const std::string& result, const Dictionary& dictionary) {
    std::vector<WordMark> marks;
    for (std::size_t start = 0; start <= result.size();) {
        std::size_t end = result.find(' ', start);
        if (end == std::string::npos)
            end = result.size();
        if (end > start) {
            const std::string word = result.substr(start, end - start);
            WordMark m = WordMark::Yes;
            if (!dictionary.isWord(word))
                m = WordMark::No;
            else if (dictionary.isGenre && dictionary.isGenre(word))
                m = WordMark::Genre;
            else if (dictionary.isNameOnly && dictionary.isNameOnly(word))
                m = WordMark::Name;
            marks.push_back(m);
        }
        start = end + 1;
    }
    return marks;
}

} // namespace

// ---- "Kaksi kirjainta" ---------------------------------------------------------------------------

std::optional<std::string> twoLetterRule(const std::string& text) {
    std::string result = SpoonerismOf(text);
    if (result.empty())
        return std::nullopt;
    return result;
}

// ---- "Tarkka" -------------------------------------------------------------------------------------

std::optional<std::string> carefulRule(const std::string& text, const Dictionary& dictionary) {
    const auto s = split(text, dictionary);
    if (!s)
        return std::nullopt;
    const auto& [words, a, b] = *s;
    const WordTest& isWord = dictionary.isWord;
    std::string first = carefulWord(a, a.length, b, isWord);
    std::string second = carefulWord(b, b.length, a, isWord);
    // A long head whose kept length makes no word: its second half stays a letter of its own when
    // that gives words on both sides (VIINA KOSKI: KOINA VISKI).
    if (isWord && (a.length > 1 || b.length > 1) && !(isWord(first) && isWord(second))) {
        const std::string shortFirst = a.length > 1 ? carefulWord(a, 1, b, isWord) : first;
        const std::string shortSecond = b.length > 1 ? carefulWord(b, 1, a, isWord) : second;
        const std::pair<std::string, std::string> tries[] = {
            {shortFirst, second}, {first, shortSecond}, {shortFirst, shortSecond}};
        for (const auto& [x, y] : tries)
            if ((x != first || y != second) && isWord(x) && isWord(y))
                return x + " " + y + words.after;
    }
    return first + " " + second + words.after;
}

std::optional<std::string> carefulRule(const std::string& text, const WordTest& isWord) {
    return carefulRule(text, Dictionary{isWord, {}, {}, {}});
}

// ---- "Konsonantit" --------------------------------------------------------------------------------

std::optional<std::string> consonantRule(const std::string& text) {
    const auto s = split(text, {});
    if (!s)
        return std::nullopt;
    const auto& [words, a, b] = *s;
    return b.onset + words.first.substr(a.onset.size()) + " " + a.onset +
           words.second.substr(b.onset.size()) + words.after;
}

// ---- "Tavu" ---------------------------------------------------------------------------------------

std::optional<std::string> syllableRule(const std::string& text, const Dictionary& dictionary) {
    const auto s = split(text, dictionary);
    if (!s)
        return std::nullopt;
    const auto& [words, a, b] = *s;
    const auto word = [&](const Parts& own, const Parts& other) {
        const std::size_t restAt = own.onset.size() + own.run.size();
        return withHarmony(other.onset + other.run, own.afterRun, inFirstMember(own, restAt),
                           harmonyOfRun(other.run), dictionary.isWord);
    };
    return word(a, b) + " " + word(b, a) + words.after;
}

// ---- Every rule on a text -------------------------------------------------------------------------

std::vector<Suggestion> suggestionsFor(const std::string& text, const Dictionary& dictionary) {
    std::string pair = text;
    const auto words = wordsOf(text);
    // One word alone: a compound is the pair of its first member and the rest.
    if (words && words->size() == 1 && dictionary.members)
        for (std::size_t m : dictionary.members(words->front()))
            if (m > 0 && m < words->front().size()) {
                std::string first = words->front().substr(0, m), rest = words->front().substr(m);
                // The hyphen of KOIRA-AUTO parts the members and belongs to neither.
                if (first.size() > 1 && first.back() == '-')
                    first.pop_back();
                else if (rest.size() > 1 && rest.front() == '-')
                    rest.erase(0, 1);
                pair = first + " " + rest;
                break;
            }
    std::vector<Suggestion> all;
    for (const RuleEntry& r : kRules)
        all.push_back({r.rule, false, r.apply(pair, dictionary), {}});
    if (const auto outer = words ? outerPair(*words) : std::nullopt) {
        const auto [i, j] = *outer;
        for (const RuleEntry& r : kRules) {
            Suggestion s{r.rule, true, {}, {}};
            if (const auto swapped = r.apply((*words)[i] + " " + (*words)[j], dictionary)) {
                const auto space = swapped->find(' ');
                std::vector<std::string> phrase = *words;
                phrase[i] = swapped->substr(0, space);
                phrase[j] = swapped->substr(space + 1);
                std::string joined;
                for (const auto& w : phrase)
                    joined += (joined.empty() ? "" : " ") + w;
                s.result = joined;
            }
            all.push_back(std::move(s));
        }
    }
    if (!dictionary.isWord)
        return all;
    for (auto& s : all)
        if (s.result)
            s.words = marksOf(*s.result, dictionary);
    return all;
}

std::vector<Suggestion> suggestionsFor(const std::string& text, const WordTest& isWord) {
    return suggestionsFor(text, Dictionary{isWord, {}, {}, {}});
}

bool allWords(const Suggestion& suggestion) {
    if (suggestion.words.empty())
        return false;
    for (WordMark m : suggestion.words)
        if (m == WordMark::No)
            return false;
    return true;
}

} // namespace velmo
