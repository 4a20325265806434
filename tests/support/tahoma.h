// SPDX-License-Identifier: MIT
#pragma once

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
