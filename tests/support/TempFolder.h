#pragma once
// A folder of a test's own, removed with it, and the exact bytes of its files.

#include <QTemporaryDir>

#include <string>
#include <string_view>

namespace testing_support {

// A file's bytes exactly; "<missing>" when it cannot be read.
std::string readBytes(const std::string& file);
// Writes bytes as the file, exactly; a failure fails the test.
void writeBytes(const std::string& file, std::string_view bytes);

// For a fixture to derive from: the folder, and the path of a file in it as the program names it
// (the test's names and the folder's are ASCII, the same in UTF-8 and Windows-1252).
class TempFolder {
protected:
    QTemporaryDir dir;
    std::string folder() const { return dir.path().toStdString(); }
    std::string path(const std::string& name) const { return folder() + "/" + name; }
};

} // namespace testing_support
