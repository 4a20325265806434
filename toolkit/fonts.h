// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace kestrival::toolkit {

// A font as the layout is designed in it: its family, and the text height
// (textHeight() below) its text has at the pixel size it is drawn at.
struct FontDesign
{
    QString family;
    int pixelSize = 0;
    int textHeight = 0;
};

// The window font: Tahoma at 11 pixels, whose text is 13 pixels high.
FontDesign windowFontDesign();

// The folders that hold fonts the platform's font database may not list:
// Wine's own (Tahoma among them), on Linux where Debian's fonts-wine puts
// them and, in a program that Wine runs, where that Wine says its data lies
// (WINEDATADIR, which names a drive and so holds whatever the working
// folder is). Empty on Windows itself, whose fonts the database lists.
QStringList wineFontFolders();

// Makes QFont(design.family) draw the designed family, and returns the
// family it then draws. Where the font database lacks the family, its files
// in the given folders (named after it, as tahoma.ttf and tahomabd.ttf are)
// are registered with the application. Where there are none, the family is
// substituted by the first scalable family of the database that writes
// Cyrillic and whose text at the design's pixel size is as high as the
// design's, common interface families first, then by name: the layout,
// which scales by the text height, then keeps the design's size. Where no
// family is that high, the nearest is taken.
QString ensureFontFamily(const FontDesign& design, const QStringList& folders = wineFontFolders());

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
