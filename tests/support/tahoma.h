// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/lacking.h"

#include <QFont>
#include <QFontInfo>

namespace kestrival::tests {

// Whether Qt draws Tahoma, which the window's pixel and metric expectations
// assume (on Debian it comes with fonts-wine).
inline bool tahomaInstalled()
{
    return QFontInfo(QFont(QStringLiteral("Tahoma"))).family() == QStringLiteral("Tahoma");
}

} // namespace kestrival::tests

// Skips the Qt test function where Tahoma is missing (fails it under CI=true).
#define KESTRIVAL_REQUIRE_TAHOMA()                                                                                     \
    do {                                                                                                               \
        if (!::kestrival::tests::tahomaInstalled())                                                                    \
            KESTRIVAL_QLACKING("Tahoma is not installed (Debian: fonts-wine)");                                        \
    } while (false)
