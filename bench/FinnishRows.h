#pragma once
// Lists that look like the ones people keep: pairs of Finnish-sounding words drawn from a
// vocabulary with a few very common words and many rare ones, in lower case, upper case and
// capitalised, in Windows-1252. The same rows on every run.

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace bench_support {

class FinnishWords {
public:
    explicit FinnishWords(unsigned seed) : rng_(seed) {
        vocabulary_.reserve(kVocabulary);
        for (std::size_t i = 0; i < kVocabulary; ++i)
            vocabulary_.push_back(word());
        // Zipf-like: a first word i is drawn about 1 / (i + 1) as often as the most common one;
        // second words vary more.
        std::vector<double> first(kVocabulary), second(kVocabulary);
        for (std::size_t i = 0; i < kVocabulary; ++i) {
            first[i] = 1.0 / static_cast<double>(i + 1);
            second[i] = 1.0 / std::sqrt(static_cast<double>(i + 1));
        }
        first_ = std::discrete_distribution<std::size_t>(first.begin(), first.end());
        second_ = std::discrete_distribution<std::size_t>(second.begin(), second.end());
    }

    std::string row() {
        std::string r = vocabulary_[first_(rng_)] + " " + vocabulary_[second_(rng_)];
        const unsigned c = rng_() % 100;
        if (c < 25)
            for (char& ch : r)
                ch = upper(ch);
        else if (c < 30)
            r[0] = upper(r[0]);
        return r;
    }

    static char lower(char c) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || u == 0xC4 || u == 0xD6 || u == 0xC5)
            return static_cast<char>(u + 32);
        return c;
    }

private:
    static constexpr std::size_t kVocabulary = 60'000;

    static char upper(char c) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 'a' && u <= 'z')
            return static_cast<char>(u - 32);
        if (u == 0xE4 || u == 0xF6 || u == 0xE5) // ä ö å
            return static_cast<char>(u - 32);
        return c;
    }

    char from(const char* letters) { return letters[rng_() % std::char_traits<char>::length(letters)]; }

    std::string syllable(bool front) {
        static const char* consonants = "kkkkttttssssmmmhhhllllvvvrrnnnjjpppd";
        const char* vowels = front ? "\xE4\xE4\xE4\xF6yyeeeiiii" : "aaaaaooouuueeeiiii";
        std::string s;
        if (rng_() % 100 < 85)
            s += from(consonants);
        s += from(vowels);
        const unsigned r = rng_() % 100;
        if (r < 20)
            s += s.back();
        else if (r < 35)
            s += front ? from("iy") : from("iu");
        if (rng_() % 100 < 25)
            s += from("nstlrk");
        return s;
    }

    std::string word() {
        const bool front = rng_() % 100 < 35;
        static const int lengths[] = {1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4};
        const int n = lengths[rng_() % 20];
        std::string w;
        for (int i = 0; i < n; ++i)
            w += syllable(front);
        return w;
    }

    std::mt19937 rng_;
    std::vector<std::string> vocabulary_;
    std::discrete_distribution<std::size_t> first_;
    std::discrete_distribution<std::size_t> second_;
};

// count rows, the same on every run. As the Add command keeps them, no two are equal but for case.
inline std::vector<std::string> finnishRows(std::size_t count, unsigned seed = 20240611) {
    FinnishWords words(seed);
    std::vector<std::string> rows;
    rows.reserve(count);
    std::unordered_set<std::string> seen;
    while (rows.size() < count) {
        std::string row = words.row();
        std::string folded = row;
        for (char& c : folded)
            c = FinnishWords::lower(c);
        if (seen.insert(std::move(folded)).second)
            rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace bench_support
