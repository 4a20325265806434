// SPDX-License-Identifier: MIT
#pragma once

#include <QTest>

// Waits up to five seconds, handling events, until ACTUAL equals EXPECTED,
// then compares them as QCOMPARE does. QTRY_COMPARE does the same, but
// Qt 6.8's narrows its timeout's count to int inside the macro, which
// -Wconversion reports at every use in the test's own code.
#define KESTRIVAL_TRY_COMPARE(actual, expected)                                                                        \
    do {                                                                                                               \
        [[maybe_unused]] const bool kestrivalEqualInTime                                                               \
            = QTest::qWaitFor([&] { return (actual) == (expected); }, 5000);                                           \
        QCOMPARE(actual, expected);                                                                                    \
    } while (false)
