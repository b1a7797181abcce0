#pragma once
// The components' own accessibility objects, handed to Qt once, by the first component that
// needs them.

#include <QAccessible>

namespace plat {

// Installs factory with Qt the first time it is given; later calls do nothing. GUI thread only.
void installAccessibleFactory(QAccessible::InterfaceFactory factory);

} // namespace plat
