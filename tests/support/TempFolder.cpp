/*
 * Reads and writes whole files in binary mode, so no line ending is translated.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace testing_support {

std::string readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer first, so a write that fails only then still shows in good().
    out.close();
    EXPECT_TRUE(out.good()) << "cannot write " << file;
}

} // namespace testing_support
