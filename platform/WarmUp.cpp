#include "platform/WarmUp.h"

#include "platform/PngFile.h"

#include <QAccessible>
#include <QDir>
#include <QHash>
#include <QImage>
#include <fontconfig/fontconfig.h>
#include <thread>

namespace plat {
namespace {

struct WarmUp {
    std::thread fonts;
    std::thread pictures;
    QHash<QString, QImage> decoded;
    bool finished = false;

    ~WarmUp() {
        for (std::thread* t : {&fonts, &pictures})
            if (t->joinable())
                t->join();
    }
};

WarmUp& warmUp() {
    static WarmUp w;
    return w;
}

} // namespace

void startWarmUp(const QString& pngFolder) {
    WarmUp& w = warmUp();
    if (w.fonts.joinable() || w.finished)
        return;
    // fontconfig keeps what it reads for the whole process; Qt's font database then finds it
    // read. Both must not read it at once, hence finishWarmUp before the first text.
    w.fonts = std::thread([] { FcInit(); });
    w.pictures = std::thread([&w, pngFolder] {
        const QDir folder(pngFolder);
        for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
            w.decoded.insert(folder.filePath(name), decodePng(folder.filePath(name)));
    });
}

void finishWarmUp() {
    // Connecting to the session bus, which may have to be started first, leaves this thread
    // waiting: the warm-up runs meanwhile.
    QAccessible::isActive();
    WarmUp& w = warmUp();
    if (w.fonts.joinable())
        w.fonts.join();
    if (w.pictures.joinable())
        w.pictures.join();
    w.finished = true;
}

std::optional<QImage> warmedPng(const QString& path) {
    const WarmUp& w = warmUp();
    // What the pictures' thread wrote is read only after it has been joined.
    if (!w.finished)
        return std::nullopt;
    if (const auto found = w.decoded.constFind(path); found != w.decoded.constEnd())
        return found.value();
    return std::nullopt;
}

} // namespace plat
