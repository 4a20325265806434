// SPDX-License-Identifier: MIT
#include "toolkit/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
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

TextMetrics windowsTextMetrics(const QFont& font, qreal devicePixelRatio)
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
            const qreal scale = raw.pixelSize() * devicePixelRatio / raw.unitsPerEm();
            return {static_cast<int>(std::lround(ascent * scale)), static_cast<int>(std::lround(descent * scale))};
        }
    }
    const QFontMetricsF metrics(font);
    return {static_cast<int>(std::lround(metrics.ascent() * devicePixelRatio)),
            static_cast<int>(std::lround(metrics.descent() * devicePixelRatio))};
}

int textHeight(const QFont& font, qreal devicePixelRatio)
{
    return windowsTextMetrics(font, devicePixelRatio).height();
}

QFont withBitmapStrike(QFont font, qreal devicePixelRatio)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::NoAntialias));
    const QRawFont raw = QRawFont::fromFont(font);
    const qreal devicePixels = raw.pixelSize() * devicePixelRatio;
    if (devicePixels != std::round(devicePixels))
        return font;
    // The embedded bitmap location table: a header of 8 bytes, then one
    // record of 48 bytes per strike, whose byte 45 is its vertical pixels
    // per em.
    const QByteArray table = raw.fontTable("EBLC");
    const qsizetype strikes = table.size() < 8 ? 0 : qsizetype(bigEndian16(table, 4)) << 16 | bigEndian16(table, 6);
    for (qsizetype i = 0; i < strikes && 8 + 48 * (i + 1) <= table.size(); ++i) {
        if (static_cast<unsigned char>(table[8 + 48 * i + 45]) == devicePixels) {
            font.setStyleStrategy(QFont::NoAntialias);
            break;
        }
    }
    return font;
}

qreal boldStemShortfall(const QFont& font)
{
    if (!font.bold() || (font.styleStrategy() & QFont::NoAntialias))
        return 0;
    const QRawFont raw = QRawFont::fromFont(font);
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("l"));
    if (!raw.isValid() || glyphs.size() != 1 || glyphs[0] == 0)
        return 0;
    const qreal stem = raw.pathForGlyph(glyphs[0]).boundingRect().width();
    return std::max(raw.pixelSize() * 2 / 13 - stem, qreal(0));
}

} // namespace kestrival::toolkit
