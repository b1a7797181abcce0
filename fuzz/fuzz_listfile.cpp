// The list file reader against a byte-at-a-time reference, and rows written out and read back,
// in memory and through a real file.

#include "formats/ListFile.h"
#include "platform/files/FileRead.h"
#include "platform/files/FileReplace.h"
#include "tests/support/ListFileBytes.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// One byte at a time, as the format reads: CR, LF or CR LF ends a line; the first NUL ends the
// text; a last line without a terminator counts.
std::vector<std::string> referenceRows(std::string_view bytes) {
    std::vector<std::string> rows;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\0')
            break;
        if (c == '\r' || c == '\n') {
            rows.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            continue;
        }
        line += c;
        open = true;
    }
    if (open)
        rows.push_back(line);
    return rows;
}

std::string scratchFile() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/velmo-fuzz-" + std::to_string(getpid()) + ".txt";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> rows = velmo::parseListFile(bytes);
    const std::vector<std::string> expected = referenceRows(bytes);
    if (rows.size() != expected.size())
        __builtin_trap();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] != expected[i])
            __builtin_trap();

    // Written out, every row ends in CR LF, and reading gives the same rows back.
    const std::string written = testing_support::serializeListFile(rows);
    std::string canonical;
    for (const std::string& row : expected)
        canonical += row + "\r\n";
    if (written != canonical)
        __builtin_trap();
    const std::vector<std::string_view> again = velmo::parseListFile(written);
    if (again.size() != rows.size())
        __builtin_trap();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (again[i] != rows[i])
            __builtin_trap();

    // Through the file layer, for one input in sixteen: the file costs a flush to the disk.
    if (size > 0 && data[0] % 16 == 0) {
        static const std::string file = scratchFile();
        plat::replaceFile(file, written);
        if (plat::readFile(file) != written)
            __builtin_trap();
    }
    return 0;
}
