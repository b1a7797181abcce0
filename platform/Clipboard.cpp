/*
 * Puts Windows-1252 text on the clipboard, or empties it, through one replaceable backend shared
 * by the whole program. A backend reports failure by returning false, which becomes an exception
 * here.
 */
#include "platform/Clipboard.h"

#include "platform/base/Exception.h"
#include "platform/text/Win1252.h"

#include <QClipboard>
#include <QGuiApplication>

namespace plat {
namespace {

// X11 reports no failure to take the selection; reading back tells whether we hold it.
class SystemClipboard : public ClipboardBackend {
public:
    bool setText(const QString& text) override {
        QClipboard* c = QGuiApplication::clipboard();
        c->setText(text, QClipboard::Clipboard);
        return c->text(QClipboard::Clipboard) == text;
    }
    bool clear() override {
        QClipboard* c = QGuiApplication::clipboard();
        c->clear(QClipboard::Clipboard);
        return c->text(QClipboard::Clipboard).isEmpty();
    }
};

// Built on first use, so a call made while other statics are still being initialised finds it
// ready.
std::unique_ptr<ClipboardBackend>& backend() {
    static std::unique_ptr<ClipboardBackend> b = std::make_unique<SystemClipboard>();
    return b;
}

} // namespace

void Clipboard::SetAsText(const std::string& text) {
    if (!backend()->setText(win1252::toQt(text)))
        throw Exception("Cannot open clipboard");
}

void Clipboard::Clear() {
    if (!backend()->clear())
        throw Exception("Cannot open clipboard");
}

void Clipboard::setBackend(std::unique_ptr<ClipboardBackend> b) {
    // A null pointer is never stored, so the two operations above call through it without a check.
    backend() = b ? std::move(b) : std::make_unique<SystemClipboard>();
}

} // namespace plat
