// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

namespace kestrival::toolkit {

// Makes sure Qt draws the given family: when the font database lacks it, the
// files of that family installed outside fontconfig's folders (Wine's Tahoma
// on Debian) are registered with the application. When there are none, Qt
// quietly falls back to the platform's sans font.
void ensureFontFamily(const QString& family);

// The text height as the window's layout rule measures it: ascent plus
// descent from the font's own metrics at its pixel size, rounded. For Tahoma
// at 11 pixels this is 13. (QFontMetrics::height() can report less for fonts
// that carry embedded bitmaps.)
int textHeight(const QFont& font);

} // namespace kestrival::toolkit
