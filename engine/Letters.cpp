/*
 * Maps and classifies single Windows-1252 bytes by fixed ranges, whatever the locale; the letter
 * and vowel tests know upper case only, so text has to pass through upperWord before them.
 */
#include "engine/Letters.h"

namespace velmo {

char upperLetter(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z')
        return static_cast<char>(b - 0x20);
    // 0xF7 is the division sign among the letters; 0xE4 (ä) becomes 0xC4 (Ä).
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
        return static_cast<char>(b - 0x20);
    switch (b) {
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
        return static_cast<char>(b - 0x10);
    // Subtracting 0x20 would give 0xDF, which is ß, so ÿ needs its own case.
    case 0xFF: // ÿ
        return '\x9F';
    default:
        return c;
    }
}

std::string upperWord(std::string_view word) {
    std::string out(word);
    for (char& c : out)
        c = upperLetter(c);
    return out;
}

bool isLetter(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF && b != 0xD7) || b == 0x8A || b == 0x8C ||
           b == 0x8E || b == 0x9F;
}

bool isVowelLetter(char c) {
    switch (c) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
    case 'Y':
    case '\xC4':
    case '\xD6':
    case '\xC5':
        return true;
    default:
        return false;
    }
}

} // namespace velmo
