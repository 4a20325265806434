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

// A font's ascent and descent in whole pixels as Windows measures them, from
// the font's own metrics at its pixel size. Qt's QFontMetrics can report less
// for fonts that carry embedded bitmaps: Tahoma at 11 pixels has an ascent of
// 11 and a descent of 2 here.
struct TextMetrics
{
    int ascent = 0;
    int descent = 0;

    int height() const { return ascent + descent; }
};
TextMetrics windowsTextMetrics(const QFont& font);

// The text height as the window's layout rule measures it: the Windows
// ascent plus descent. For Tahoma at 11 pixels this is 13.
int textHeight(const QFont& font);

} // namespace kestrival::toolkit
