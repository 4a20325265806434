// SPDX-License-Identifier: MIT
#include "toolkit/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace kestrival::toolkit {

FontDesign windowFontDesign() { return {QStringLiteral("Tahoma"), 11, 13}; }

QStringList wineFontFolders()
{
#ifdef _WIN32
    // Wine gives each program its data folder in the NT form \??\Z:\....
    QString data = qEnvironmentVariable("WINEDATADIR");
    if (data.isEmpty())
        return {};
    if (data.startsWith(u"\\??\\"))
        data.remove(0, 4);
    return {QDir::fromNativeSeparators(data) + QStringLiteral("/fonts")};
#else
    return {QStringLiteral("/usr/share/wine/fonts")};
#endif
}

namespace {

// The families tried first where the designed one is missing: those that
// desktops commonly draw their interface in.
const QStringList& commonFamilies()
{
    static const QStringList families{QStringLiteral("Verdana"),         QStringLiteral("DejaVu Sans"),
                                      QStringLiteral("Segoe UI"),        QStringLiteral("Noto Sans"),
                                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
    return families;
}

QString familyOfHeight(const FontDesign& design)
{
    QStringList candidates;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Cyrillic)) {
        // "@" marks the vertical forms of East Asian fonts on Windows.
        if (family != design.family && !family.startsWith(u'@') && QFontDatabase::isScalable(family)
            && !QFontDatabase::isPrivateFamily(family)
            && !QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol))
            candidates.append(family);
    }
    const auto rank = [](const QString& family) {
        const qsizetype common = commonFamilies().indexOf(family);
        return common < 0 ? commonFamilies().size() : common;
    };
    std::sort(candidates.begin(), candidates.end(),
              [&rank](const QString& a, const QString& b) { return std::pair(rank(a), a) < std::pair(rank(b), b); });
    QString nearest;
    int nearestDistance = std::numeric_limits<int>::max();
    for (const QString& family : std::as_const(candidates)) {
        QFont font(family);
        font.setPixelSize(design.pixelSize);
        const int distance = std::abs(textHeight(font) - design.textHeight);
        if (distance == 0)
            return family;
        if (distance < nearestDistance) {
            nearest = family;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace

QString ensureFontFamily(const FontDesign& design, const QStringList& folders)
{
    if (QFontDatabase::hasFamily(design.family))
        return design.family;
    const QString pattern = design.family.toLower() + QStringLiteral("*.ttf");
    for (const QString& path : folders) {
        const QDir folder(path);
        for (const QString& file : folder.entryList({pattern}, QDir::Files))
            QFontDatabase::addApplicationFont(folder.filePath(file));
    }
    if (QFontDatabase::hasFamily(design.family))
        return design.family;
    QString fallback = familyOfHeight(design);
    if (!fallback.isEmpty())
        QFont::insertSubstitution(design.family, fallback);
    return fallback;
}

namespace {

int bigEndian16(const QByteArray& table, int offset)
{
    return static_cast<unsigned char>(table[offset]) << 8 | static_cast<unsigned char>(table[offset + 1]);
}

} // namespace

namespace {

// What the drawing of a font depends on here, from the font that Qt draws
// for it: the pixel size it is drawn at; its Windows ascent and descent in
// font units (usWinAscent and usWinDescent of the OS/2 table, hhea's
// ascender and descender where there is none) and its units per em; the
// sizes of its bitmap strikes. Reading them takes the font's tables, so they
// are read once per font, in the font as it is drawn, whose engine drawing
// then uses; the fonts are all in place when the first window is made.
struct FontFacts
{
    qreal pixelSize = 0;
    int ascent = 0;
    int descent = 0;
    int unitsPerEm = 0;
    QList<int> strikes;
};

FontFacts fontFacts(const QFont& font)
{
    static QHash<QString, FontFacts> known;
    const QString key = font.key();
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    FontFacts facts;
    const QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid()) {
        facts.pixelSize = raw.pixelSize();
        facts.unitsPerEm = int(raw.unitsPerEm());
        const QByteArray os2 = raw.fontTable("OS/2");
        const QByteArray hhea = raw.fontTable("hhea");
        if (os2.size() >= 78) {
            facts.ascent = bigEndian16(os2, 74);
            facts.descent = bigEndian16(os2, 76);
        } else if (hhea.size() >= 8) {
            facts.ascent = static_cast<qint16>(bigEndian16(hhea, 4));
            facts.descent = -static_cast<qint16>(bigEndian16(hhea, 6));
        }
        // The embedded bitmap location table: a header of 8 bytes, then one
        // record of 48 bytes per strike, whose byte 45 is its vertical
        // pixels per em.
        const QByteArray table = raw.fontTable("EBLC");
        const qsizetype strikes = table.size() < 8 ? 0 : qsizetype(bigEndian16(table, 4)) << 16 | bigEndian16(table, 6);
        for (qsizetype i = 0; i < strikes && 8 + 48 * (i + 1) <= table.size(); ++i)
            facts.strikes.append(static_cast<unsigned char>(table[8 + 48 * i + 45]));
    }
    known.insert(key, facts);
    return facts;
}

// The width in pixels of the font's upright stem, that of "l", or 0. It takes
// a glyph's outline, so it is read only for the fonts that ask, once each.
qreal stemWidth(const QFont& font)
{
    static QHash<QString, qreal> known;
    const QString key = font.key();
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    qreal stem = 0;
    if (const QRawFont raw = QRawFont::fromFont(font); raw.isValid()) {
        const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("l"));
        if (glyphs.size() == 1 && glyphs[0] != 0)
            stem = raw.pathForGlyph(glyphs[0]).boundingRect().width();
    }
    known.insert(key, stem);
    return stem;
}

} // namespace

TextMetrics windowsTextMetrics(const QFont& font, qreal devicePixelRatio)
{
    // Each scaled to the size in device pixels and rounded.
    const FontFacts facts = fontFacts(font);
    if (facts.unitsPerEm > 0 && facts.ascent > 0) {
        const qreal scale = facts.pixelSize * devicePixelRatio / facts.unitsPerEm;
        return {static_cast<int>(std::lround(facts.ascent * scale)),
                static_cast<int>(std::lround(facts.descent * scale))};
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
    // Looked up in the font drawn unsmoothed, which is the one drawn where
    // there is a strike.
    QFont unsmoothed = font;
    unsmoothed.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    const FontFacts facts = fontFacts(unsmoothed);
    const qreal devicePixels = facts.pixelSize * devicePixelRatio;
    if (devicePixels == std::round(devicePixels) && facts.strikes.contains(int(devicePixels)))
        return unsmoothed;
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::NoAntialias));
    return font;
}

qreal boldStemShortfall(const QFont& font)
{
    if (!font.bold() || (font.styleStrategy() & QFont::NoAntialias))
        return 0;
    const qreal stem = stemWidth(font);
    if (stem <= 0)
        return 0;
    return std::max(fontFacts(font).pixelSize * kBoldStemShare - stem, qreal(0));
}

} // namespace kestrival::toolkit
