#pragma once
// A failure of a platform operation. Handlers catch nothing: it travels up to the place where
// the event was dispatched, and the application's default error box shows its message.

#include <stdexcept>
#include <string>

namespace plat {

class Exception : public std::runtime_error {
public:
    // The message is Windows-1252 text.
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// "Cannot open file %s" and the like: the first %s or %d replaced by the argument.
std::string format(std::string pattern, const std::string& arg);
std::string format(std::string pattern, long long arg);

} // namespace plat
