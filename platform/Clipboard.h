#pragma once
// The system clipboard's plain text. Both operations fail with "Cannot open clipboard" when the
// clipboard cannot be taken.

#include <QString>
#include <memory>
#include <string>

namespace plat {

// Where the text goes; the system clipboard unless replaced (e.g. by one that is unavailable).
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // False when the clipboard could not be taken.
    virtual bool setText(const QString& text) = 0;
    virtual bool clear() = 0;
};

class Clipboard {
public:
    // Empties the clipboard and stores text (Windows-1252) as plain text.
    static void SetAsText(const std::string& text);
    static void Clear();

    // Replaces the backend; nullptr restores the system clipboard.
    static void setBackend(std::unique_ptr<ClipboardBackend> backend);
};

} // namespace plat
