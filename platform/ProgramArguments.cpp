#include "platform/ProgramArguments.h"

#include "platform/Exception.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QFileInfo>

namespace plat {

std::string argumentFilePath(const std::string& argument) {
    const QString full = QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(argument)).absoluteFilePath());
    std::string path = win1252::fromQt(full);
    if (win1252::toQt(path) != full)
        throw Exception(format("Cannot open file %s", path));
    return path;
}

} // namespace plat
