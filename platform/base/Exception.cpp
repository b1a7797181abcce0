/*
 * Fills one placeholder in a message pattern; a pattern without it comes back unchanged.
 */
#include "platform/base/Exception.h"

namespace plat {
namespace {

std::string replaceFirst(std::string pattern, const char* placeholder, const std::string& arg) {
    // Both placeholders are 2 characters long; a "%s" inside arg stays, as nothing searches again.
    if (auto at = pattern.find(placeholder); at != std::string::npos)
        pattern.replace(at, 2, arg);
    return pattern;
}

} // namespace

std::string format(std::string pattern, const std::string& arg) {
    return replaceFirst(std::move(pattern), "%s", arg);
}

std::string format(std::string pattern, long long arg) {
    return replaceFirst(std::move(pattern), "%d", std::to_string(arg));
}

} // namespace plat
