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
// the font's own metrics at its size, in device pixels of the given ratio to
// Qt's logical ones. Qt's QFontMetrics can report less for fonts that carry
// embedded bitmaps: Tahoma at 11 pixels has an ascent of 11 and a descent of
// 2 here.
struct TextMetrics
{
    int ascent = 0;
    int descent = 0;

    int height() const { return ascent + descent; }
};
TextMetrics windowsTextMetrics(const QFont& font, qreal devicePixelRatio = 1.0);

// The text height as the window's layout rule measures it: the Windows
// ascent plus descent, in device pixels. For Tahoma at 11 pixels this is 13.
int textHeight(const QFont& font, qreal devicePixelRatio = 1.0);

// The font, unsmoothed where the font that Qt draws for it carries a bitmap
// strike for its size in device pixels, so that Qt draws the strike (Qt
// draws bitmaps only for text it does not smooth); smoothed elsewhere.
QFont withBitmapStrike(QFont font, qreal devicePixelRatio);

// The width of a bold stem as a share of the font's size: Tahoma Bold's own
// bitmaps at 13 pixels have stems of 2.
inline constexpr qreal kBoldStemShare = 2.0 / 13;

// By how many of the font's logical pixels the stems of a bold font drawn
// from its outlines fall short of kBoldStemShare of its size: 0 for a font
// that is not bold, one drawn unsmoothed, and one whose stems are as wide or
// wider. Measured on the upright stem of "l".
qreal boldStemShortfall(const QFont& font);

} // namespace kestrival::toolkit
