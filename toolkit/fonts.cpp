// SPDX-License-Identifier: MIT
#include "toolkit/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>

#include <cmath>

namespace kestrival::toolkit {

void ensureFontFamily(const QString& family)
{
    if (QFontDatabase::hasFamily(family))
        return;
    // Where Debian's fonts-wine puts its fonts.
    const QDir folder(QStringLiteral("/usr/share/wine/fonts"));
    const QString pattern = family.toLower() + QStringLiteral("*.ttf");
    for (const QString& file : folder.entryList({pattern}, QDir::Files))
        QFontDatabase::addApplicationFont(folder.filePath(file));
}

namespace {

int bigEndian16(const QByteArray& table, int offset)
{
    return static_cast<unsigned char>(table[offset]) << 8 | static_cast<unsigned char>(table[offset + 1]);
}

} // namespace

TextMetrics windowsTextMetrics(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid() && raw.unitsPerEm() > 0) {
        // usWinAscent and usWinDescent of the OS/2 table (hhea's ascender and
        // descender where there is none), each scaled to the pixel size and
        // rounded.
        int ascent = 0;
        int descent = 0;
        const QByteArray os2 = raw.fontTable("OS/2");
        const QByteArray hhea = raw.fontTable("hhea");
        if (os2.size() >= 78) {
            ascent = bigEndian16(os2, 74);
            descent = bigEndian16(os2, 76);
        } else if (hhea.size() >= 8) {
            ascent = static_cast<qint16>(bigEndian16(hhea, 4));
            descent = -static_cast<qint16>(bigEndian16(hhea, 6));
        }
        if (ascent > 0) {
            const qreal scale = raw.pixelSize() / raw.unitsPerEm();
            return {static_cast<int>(std::lround(ascent * scale)), static_cast<int>(std::lround(descent * scale))};
        }
    }
    const QFontMetrics metrics(font);
    return {metrics.ascent(), metrics.descent()};
}

int textHeight(const QFont& font) { return windowsTextMetrics(font).height(); }

} // namespace kestrival::toolkit
