#include "engine/Suggestions.h"

#include "engine/Letters.h"
#include "engine/Transform.h"

#include <string_view>

namespace velmo {
namespace {

constexpr char kAe = '\xC4', kOe = '\xD6';

bool isBack(char c) {
    return c == 'A' || c == 'O' || c == 'U';
}

bool isFront(char c) {
    return c == kAe || c == kOe || c == 'Y';
}

char toBack(char c) {
    return c == kAe ? 'A' : c == kOe ? 'O' : c == 'Y' ? 'U' : c;
}

char toFront(char c) {
    return c == 'A' ? kAe : c == 'O' ? kOe : c == 'U' ? 'Y' : c;
}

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
           (first == 'Y' && second == kOe);
}

// The second vowel that makes an opening diphthong after v; NUL when there is none.
char openingPartner(char v) {
    return v == 'I' ? 'E' : v == 'U' ? 'O' : v == 'Y' ? kOe : '\0';
}

// The first two words of a text and what follows the second (its space included).
struct Words {
    std::string first, second, after;
};

std::optional<Words> twoWords(const std::string& text) {
    const auto space = text.find(' ');
    if (space == std::string::npos)
        return std::nullopt;
    const auto next = text.find(' ', space + 1);
    Words w;
    w.first = text.substr(0, space);
    w.second = text.substr(space + 1, next == std::string::npos ? std::string::npos : next - space - 1);
    if (next != std::string::npos)
        w.after = text.substr(next);
    return w;
}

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
    Words words;
    Parts first, second;
};

std::optional<SplitText> split(const std::string& text, const Dictionary& dictionary) {
    auto words = twoWords(text);
    if (!words)
        return std::nullopt;
    auto first = partsOf(words->first, dictionary);
    auto second = partsOf(words->second, dictionary);
    if (!first || !second)
        return std::nullopt;
    return SplitText{std::move(*words), std::move(*first), std::move(*second)};
}

enum class Harmony { Back, Front, Neutral };

Harmony harmonyOf(char vowel) {
    return isBack(vowel) ? Harmony::Back : isFront(vowel) ? Harmony::Front : Harmony::Neutral;
}

// The first vowel of a run that is not neutral decides.
Harmony harmonyOf(const std::string& run) {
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

// How many characters from offset on lie in the word's first member.
std::size_t inFirstMember(const Parts& p, std::size_t offset) {
    if (p.member == std::string::npos)
        return std::string::npos;
    return p.member > offset ? p.member - offset : 0;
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

// The words of a text parted by single spaces; nothing when a word is empty (a trailing space
// aside, as typing leaves it).
std::optional<std::vector<std::string>> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(' ', start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (words.size() > 1 && words.back().empty())
        words.pop_back();
    for (const auto& w : words)
        if (w.empty())
            return std::nullopt;
    return words;
}

struct Rule {
    const char* name;
    const char* about;
    std::optional<std::string> (*apply)(const std::string& text, const Dictionary& dictionary);
};

const Rule kRules[] = {
    {"Kaksi kirjainta",
     "Sanojen kaksi ensimm\xE4ist\xE4 kirjainta vaihtavat paikkaa, kuten p\xE4\xE4ikkunassa.",
     [](const std::string& t, const Dictionary&) { return twoLetterRule(t); }},
    {"Tarkka",
     "Alkukonsonantit ja ensimm\xE4inen vokaali vaihtavat paikkaa; vokaalin pituus pysyy ja "
     "vokaalisointu korjataan.",
     [](const std::string& t, const Dictionary& d) { return carefulRule(t, d); }},
    {"Konsonantit", "Vain alkukonsonantit vaihtavat paikkaa; vokaalit pysyv\xE4t.",
     [](const std::string& t, const Dictionary&) { return consonantRule(t); }},
    {"Tavu", "Alkukonsonantit ja koko ensimm\xE4inen vokaalijono vaihtavat paikkaa; vokaalisointu korjataan.",
     [](const std::string& t, const Dictionary& d) { return syllableRule(t, d); }},
};

std::vector<WordMark> marksOf(const std::string& result, const Dictionary& dictionary) {
    std::vector<WordMark> marks;
    for (std::size_t start = 0; start <= result.size();) {
        std::size_t end = result.find(' ', start);
        if (end == std::string::npos)
            end = result.size();
        if (end > start) {
            const std::string word = result.substr(start, end - start);
            WordMark m = WordMark::No;
            if (dictionary.isWord(word))
                m = dictionary.isNameOnly && dictionary.isNameOnly(word) ? WordMark::Name : WordMark::Yes;
            marks.push_back(m);
        }
        start = end + 1;
    }
    return marks;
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

} // namespace

std::optional<std::string> twoLetterRule(const std::string& text) {
    std::string result = SpoonerismOf(text);
    if (result.empty())
        return std::nullopt;
    return result;
}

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
    return carefulRule(text, Dictionary{isWord, {}, {}});
}

std::optional<std::string> consonantRule(const std::string& text) {
    const auto s = split(text, {});
    if (!s)
        return std::nullopt;
    const auto& [words, a, b] = *s;
    return b.onset + words.first.substr(a.onset.size()) + " " + a.onset +
           words.second.substr(b.onset.size()) + words.after;
}

std::optional<std::string> syllableRule(const std::string& text, const Dictionary& dictionary) {
    const auto s = split(text, dictionary);
    if (!s)
        return std::nullopt;
    const auto& [words, a, b] = *s;
    const auto word = [&](const Parts& own, const Parts& other) {
        const std::size_t restAt = own.onset.size() + own.run.size();
        return withHarmony(other.onset + other.run, own.afterRun, inFirstMember(own, restAt),
                           harmonyOf(other.run), dictionary.isWord);
    };
    return word(a, b) + " " + word(b, a) + words.after;
}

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
    for (const Rule& r : kRules)
        all.push_back({r.name, r.about, r.apply(pair, dictionary), {}});
    if (const auto outer = words ? outerPair(*words) : std::nullopt) {
        const auto [i, j] = *outer;
        for (const Rule& r : kRules) {
            Suggestion s{
                std::string(r.name) + " (reunasanat)",
                std::string("Kuten \"") + r.name +
                    "\", mutta lauseen ensimm\xE4iselle ja viimeiselle sanalle; v\xE4lisanat pysyv\xE4t.",
                {},
                {}};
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
    return suggestionsFor(text, Dictionary{isWord, {}, {}});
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
