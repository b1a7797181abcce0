#include "platform/ProgramArguments.h"

#include "platform/base/Exception.h"
#include "platform/text/Win1252.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace plat {

std::string argumentFilePath(const std::string& argument) {
    const QString full = QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(argument)).absoluteFilePath());
    std::string path = win1252::fromQt(full);
    // Converting back shows whether the code page held every character: a replaced one makes the
    // two names differ.
    if (win1252::toQt(path) != full)
        throw Exception(format("Cannot open file %s", path));
    return path;
}

std::string argumentText(const std::string& argument) {
    return win1252::fromQt(QString::fromLocal8Bit(argument));
}

void printOut(const std::string& text) {
    std::fputs(win1252::toQt(text).toLocal8Bit().constData(), stdout);
}

void printError(const std::string& text) {
    std::fputs(win1252::toQt(text).toLocal8Bit().constData(), stderr);
}

} // namespace plat
