#pragma once
// The surroundings every test runs in, whatever the shell's: a home folder of the run's own (the
// XDG folders inside it) and a Finnish locale, for the list's sort order is Finnish (or the
// locale that VELMO_TEST_LANG names, for a run in another).

#include <QTemporaryDir>

namespace testing_support {

// Points HOME and the XDG folders into home and sets the Finnish locale (or VELMO_TEST_LANG's);
// false when home is not there.
bool pinEnvironment(const QTemporaryDir& home);

} // namespace testing_support
