/*
 * Turns command-line arguments into full paths or into message text, and writes text or raw bytes
 * to the standard streams. The print functions all end in one write that flushes, so their result
 * covers the bytes still buffered.
 */
#include "platform/files/ProgramArguments.h"

#include "platform/base/Exception.h"
#include "platform/text/Win1252.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace plat {

FilePath argumentFilePath(const std::string& argument) {
    // The bytes as they came, whatever letters they are: no conversion could name another file.
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(argument, failed);
    if (failed)
        throw Exception(format("Cannot open file %s", argumentText(argument)));
    // The path is tidied by its spelling alone: from /home/u, ../x.txt becomes /home/x.txt, and
    // the file need not exist.
    return FilePath::fromNative(full.lexically_normal().string());
}

std::string argumentText(const std::string& argument) {
    return win1252::fromQt(QString::fromLocal8Bit(argument));
}

namespace {

// Every byte, a NUL of the input included.
bool write(const std::string& bytes, std::FILE* to) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), to) == bytes.size();
    // The flush stands first so that it runs even after a short fwrite; a full disk may show only
    // here.
    return std::fflush(to) == 0 && written && !std::ferror(to);
}

bool print(const std::string& text, std::FILE* to) {
    return write(localText(text), to);
}

} // namespace

bool printOut(const std::string& text) {
    return print(text, stdout);
}

bool printError(const std::string& text) {
    return print(text, stderr);
}

std::string localText(const std::string& text) {
    return win1252::toQt(text).toLocal8Bit().toStdString();
}

bool printErrorBytes(const std::string& bytes) {
    return write(bytes, stderr);
}

} // namespace plat
