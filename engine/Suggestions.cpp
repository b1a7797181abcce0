#include "engine/Suggestions.h"

#include "engine/Transform.h"

#include <string_view>

namespace velmo {
namespace {

constexpr char kAe = '\xC4', kOe = '\xD6', kAa = '\xC5';

bool isVowel(char c) {
    switch (c) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
    case 'Y':
    case kAe:
    case kOe:
    case kAa:
        return true;
    default:
        return false;
    }
}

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

std::string harmonised(std::string rest, char (*map)(char)) {
    for (char& c : rest)
        c = map(c);
    return rest;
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
    std::string onset;
    char head = '\0';
    std::size_t length = 0;
    std::string rest;
    // The whole first vowel run, of which the head is the start.
    std::string run;
    std::string afterRun;
};

std::optional<Parts> partsOf(const std::string& word) {
    std::size_t i = 0;
    while (i < word.size() && !isVowel(word[i]))
        ++i;
    if (i == word.size())
        return std::nullopt;
    Parts p;
    p.onset = word.substr(0, i);
    p.head = word[i];
    std::size_t end = i;
    while (end < word.size() && word[end] == p.head)
        ++end;
    p.length = end - i;
    p.rest = word.substr(end);
    std::size_t runEnd = i;
    while (runEnd < word.size() && isVowel(word[runEnd]))
        ++runEnd;
    p.run = word.substr(i, runEnd - i);
    p.afterRun = word.substr(runEnd);
    return p;
}

struct SplitText {
    Words words;
    Parts first, second;
};

std::optional<SplitText> split(const std::string& text) {
    auto words = twoWords(text);
    if (!words)
        return std::nullopt;
    auto first = partsOf(words->first);
    auto second = partsOf(words->second);
    if (!first || !second)
        return std::nullopt;
    return SplitText{std::move(*words), std::move(*first), std::move(*second)};
}

// One careful word: the other word's onset and head vowel, this word's length and rest.
std::string carefulWord(const Parts& own, const Parts& other, const WordTest& isWord) {
    const char v = other.head;
    const std::string start = other.onset + std::string(own.length, v);
    std::string rest = own.rest;
    // The same head vowel leaves the rest as it is.
    if (v == own.head)
        return start + rest;
    if (!rest.empty() && isVowel(rest[0])) {
        const char x = rest[0];
        if (!isDiphthong(v, x) && v != x && isOpening(own.head, x) && openingPartner(v))
            rest[0] = openingPartner(v);
    }
    if (isBack(v))
        return start + harmonised(rest, toBack);
    if (isFront(v))
        return start + harmonised(rest, toFront);
    const std::string unchanged = start + rest;
    if (!isWord || isWord(unchanged))
        return unchanged;
    const std::string back = start + harmonised(rest, toBack);
    const std::string front = start + harmonised(rest, toFront);
    const bool backIsWord = back != unchanged && isWord(back);
    const bool frontIsWord = front != unchanged && isWord(front);
    if (backIsWord != frontIsWord)
        return backIsWord ? back : front;
    return unchanged;
}

} // namespace

std::optional<std::string> twoLetterRule(const std::string& text) {
    std::string result = SpoonerismOf(text);
    if (result.empty())
        return std::nullopt;
    return result;
}

std::optional<std::string> carefulRule(const std::string& text, const WordTest& isWord) {
    const auto s = split(text);
    if (!s)
        return std::nullopt;
    return carefulWord(s->first, s->second, isWord) + " " + carefulWord(s->second, s->first, isWord) +
           s->words.after;
}

std::optional<std::string> consonantRule(const std::string& text) {
    const auto s = split(text);
    if (!s)
        return std::nullopt;
    const auto& [words, a, b] = *s;
    return b.onset + words.first.substr(a.onset.size()) + " " + a.onset +
           words.second.substr(b.onset.size()) + words.after;
}

std::optional<std::string> syllableRule(const std::string& text) {
    const auto s = split(text);
    if (!s)
        return std::nullopt;
    const auto& [words, a, b] = *s;
    return b.onset + b.run + a.afterRun + " " + a.onset + a.run + b.afterRun + words.after;
}

std::vector<Suggestion> suggestionsFor(const std::string& text, const WordTest& isWord) {
    std::vector<Suggestion> all = {
        {"Kaksi kirjainta", twoLetterRule(text), {}},
        {"Tarkka", carefulRule(text, isWord), {}},
        {"Konsonantit", consonantRule(text), {}},
        {"Tavu", syllableRule(text), {}},
    };
    if (!isWord)
        return all;
    for (auto& s : all) {
        if (!s.result)
            continue;
        const std::string& r = *s.result;
        for (std::size_t start = 0; start <= r.size();) {
            std::size_t end = r.find(' ', start);
            if (end == std::string::npos)
                end = r.size();
            if (end > start)
                s.words.push_back(isWord(r.substr(start, end - start)));
            start = end + 1;
        }
    }
    return all;
}

} // namespace velmo
