#pragma once
// The message of a platform failure, for tests of the paths that raise one.

#include "platform/base/Exception.h"

#include <gtest/gtest.h>
#include <string>

namespace testing_support {

// The message of the plat::Exception that f throws; fails the test when it throws none.
template <class F> std::string messageOf(F&& f) {
    try {
        f();
    } catch (const plat::Exception& e) {
        return e.what();
    }
    ADD_FAILURE() << "no plat::Exception";
    return {};
}

} // namespace testing_support
