// SPDX-License-Identifier: MIT
#pragma once

#include <cstdlib>
#include <string_view>

namespace kestrival::tests {

// Whether every tool, font and locale a test may need is there: under
// CI=true scripts/setup has installed them, so a test that lacks one fails
// instead of being skipped.
inline bool everythingInstalled()
{
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

} // namespace kestrival::tests

#define KESTRIVAL_LACKING_UNDER_CI " (scripts/setup installs it; under CI=true nothing is skipped for want of it)"

// Skips the Qt test function for want of WHAT (a string literal), or fails
// it under CI=true.
#define KESTRIVAL_QLACKING(what)                                                                                       \
    do {                                                                                                               \
        if (::kestrival::tests::everythingInstalled())                                                                 \
            QFAIL(what KESTRIVAL_LACKING_UNDER_CI);                                                                    \
        QSKIP(what);                                                                                                   \
    } while (false)

// The same for a GoogleTest test.
#define KESTRIVAL_GLACKING(what)                                                                                       \
    do {                                                                                                               \
        if (::kestrival::tests::everythingInstalled())                                                                 \
            FAIL() << what KESTRIVAL_LACKING_UNDER_CI;                                                                 \
        GTEST_SKIP() << what;                                                                                          \
    } while (false)
