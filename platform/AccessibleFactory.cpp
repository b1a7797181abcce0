/*
 * Keeps the factory pointers already handed to Qt in a function-local set, which filters out
 * repeats.
 */
#include "platform/AccessibleFactory.h"

#include <set>

namespace plat {

void installAccessibleFactory(QAccessible::InterfaceFactory factory) {
    static std::set<QAccessible::InterfaceFactory> installed;
    if (installed.insert(factory).second)
        QAccessible::installFactory(factory);
}

} // namespace plat
