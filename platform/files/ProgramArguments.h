#pragma once
// The program's command line as the system hands it over: bytes in the locale's encoding.

#include "platform/files/NativeName.h"

#include <string>

namespace plat {

// The full path of the file named by a command-line argument, in the argument's own bytes
// (relative names are taken from the current folder). Throws Exception "Cannot open file %s"
// when there is no current folder to take it from.
FilePath argumentFilePath(const std::string& argument);

// An argument as Windows-1252 text, for a message about it: a character the code page cannot hold
// shows as "?".
std::string argumentText(const std::string& argument);

// Writes Windows-1252 text to the standard output or error in the locale's encoding; false when
// not all of it could be written (a full disk, a closed pipe).
bool printOut(const std::string& text);
bool printError(const std::string& text);

// Windows-1252 text in the locale's encoding, as printOut writes it: a message to print with
// printErrorBytes, with the bytes of an argument put in as they were given.
std::string localText(const std::string& text);
bool printErrorBytes(const std::string& bytes);

} // namespace plat
