#include "support/Text.h"

#include "platform/text/Win1252.h"

#include <QString>

namespace testing_support {

std::string cp(const char* utf8) {
    return plat::win1252::fromQt(QString::fromUtf8(utf8));
}

} // namespace testing_support
