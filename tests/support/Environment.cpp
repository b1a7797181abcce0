/*
 * Redirects the process's home and XDG folders and fixes its locale through environment variables,
 * which the code run and the programs started afterwards pick up.
 */
#include "support/Environment.h"

#include <QDir>

#include <cstdlib>

namespace testing_support {

bool pinEnvironment(const QTemporaryDir& home) {
    if (!home.isValid())
        return false;
    setenv("HOME", qPrintable(home.path()), 1);
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        // XDG_CONFIG_HOME loses its first four characters and becomes the folder config_home.
        const QString dir = home.filePath(QString::fromLatin1(xdg).mid(4).toLower());
        QDir().mkpath(dir);
        setenv(xdg, qPrintable(dir), 1);
    }
    const char* lang = std::getenv("VELMO_TEST_LANG");
    setenv("LANG", lang && *lang ? lang : "fi_FI.UTF-8", 1);
    // Either of these would override LANG for the sort order.
    unsetenv("LC_ALL");
    unsetenv("LC_COLLATE");
    return true;
}

} // namespace testing_support
