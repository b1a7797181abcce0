/*
 * Classifies single Windows-1252 bytes by their value alone, with no locale and no state. toBack
 * and toFront undo each other on the pairs A and Ä, O and Ö, U and Y.
 */
#include "engine/Letters.h"

namespace velmo {
namespace {

constexpr char kAe = '\xC4', kOe = '\xD6';

} // namespace

bool isLetter(char c) {
    // Where char is signed, Ä (0xC4) would be negative and fail the range tests below.
    const auto b = static_cast<unsigned char>(c);
    // 0xD7 is the multiplication sign, which stands amid the letters.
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
    case kAe:
    case kOe:
    case '\xC5':
        return true;
    default:
        return false;
    }
}

Harmony harmonyOf(char vowel) {
    switch (vowel) {
    case 'A':
    case 'O':
    case 'U':
        return Harmony::Back;
    case kAe:
    case kOe:
    case 'Y':
        return Harmony::Front;
    default:
        return Harmony::Neutral;
    }
}

char toBack(char c) {
    return c == kAe ? 'A' : c == kOe ? 'O' : c == 'Y' ? 'U' : c;
}

char toFront(char c) {
    return c == 'A' ? kAe : c == 'O' ? kOe : c == 'U' ? 'Y' : c;
}

} // namespace velmo
