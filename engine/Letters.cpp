#include "engine/Letters.h"

namespace velmo {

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
