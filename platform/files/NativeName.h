#pragma once
// A file's path as the file system names it. The program's text is Windows-1252, but a path is
// kept in the system's own bytes, so that every file the system can name opens and saves; it
// becomes text only to be shown.

#include <string>

namespace plat {

// The bytes the kernel takes for a path of the program's text (Windows-1252), encoded as Qt
// encodes file names.
std::string nativeName(const std::string& text);

class FilePath {
public:
    FilePath() = default;
    // A path written in the program's own text (Windows-1252): one the program or a test makes.
    FilePath(const std::string& text) : native_(nativeName(text)) {}
    FilePath(const char* text) : FilePath(std::string(text)) {}
    // A path as the system or a dialog hands it over: its bytes as they are.
    static FilePath fromNative(std::string bytes);

    const std::string& native() const { return native_; }
    // The path as the program's text, for a caption or a message: what the code page cannot hold
    // shows as "?", one for each character.
    std::string text() const;
    bool empty() const { return native_.empty(); }
    void clear() { native_.clear(); }

    friend bool operator==(const FilePath&, const FilePath&) = default;

private:
    std::string native_;
};

} // namespace plat
