#pragma once
// The program's text in tests: Windows-1252 bytes written as readable UTF-8 literals.

#include <QString>

#include <ostream>
#include <string>

// Readable QString values in failure messages.
void PrintTo(const QString& s, std::ostream* os);

namespace testing_support {

// Windows-1252 bytes from a UTF-8 literal ("KÄSI" gives "K\xC4SI").
std::string cp(const char* utf8);

// A parameterised case's name for GoogleTest: the letters and digits of its description.
std::string caseName(const char* what);

} // namespace testing_support
