// SPDX-License-Identifier: MIT
// The fonts: where Qt draws a font's bitmaps, and the text height by Windows'
// measure.
#include "tests/support/tahoma.h"
#include "tests/support/window_test.h"
#include "toolkit/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QTest>

class FontsTest : public QObject
{
    Q_OBJECT

private slots:
    void bitmapStrikesOnlyWhereTheFontHasThem_data();
    void bitmapStrikesOnlyWhereTheFontHasThem();
    void textHeightIsTheWindowsMeasure();
    void aMissingFamilyGivesWayToOneOfItsTextHeight();
    void theWindowKeepsItsSizeWithoutTahoma();
};

void FontsTest::bitmapStrikesOnlyWhereTheFontHasThem_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<qreal>("devicePixelRatio");
    QTest::addColumn<bool>("smoothed");
    // Tahoma Bold has strikes for 9 to 13, 15 and 16 pixels, Tahoma also
    // for 8; DejaVu Sans has none.
    // clang-format off
    QTest::newRow("Tahoma Bold at 13")                << "Tahoma"      << true  << 13 << 1.0  << false;
    QTest::newRow("Tahoma Bold at 14")                << "Tahoma"      << true  << 14 << 1.0  << true;
    QTest::newRow("Tahoma Bold at 8")                 << "Tahoma"      << true  << 8  << 1.0  << true;
    QTest::newRow("Tahoma at 8")                      << "Tahoma"      << false << 8  << 1.0  << false;
    QTest::newRow("Tahoma Bold at 13 logical, 1.25")  << "Tahoma"      << true  << 13 << 1.25 << true;
    QTest::newRow("Tahoma Bold at 8 logical, 2")      << "Tahoma"      << true  << 8  << 2.0  << false;
    QTest::newRow("another bold font at 13")          << "DejaVu Sans" << true  << 13 << 1.0  << true;
    // clang-format on
}

// Text is drawn unsmoothed exactly where the font that Qt draws has a bitmap
// strike for the size in device pixels: where Tahoma is missing, the bold
// font that stands in for it is not drawn as jagged outlines.
void FontsTest::bitmapStrikesOnlyWhereTheFontHasThem()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(int, pixelSize);
    QFETCH(qreal, devicePixelRatio);
    QFETCH(bool, smoothed);
    KESTRIVAL_REQUIRE_TAHOMA();
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    if (family != u"Tahoma" && QFontInfo(font).family() == u"Tahoma")
        QSKIP("Tahoma stands in for the other font here");
    const auto draw = [devicePixelRatio](const QFont& drawn) {
        QImage image(QSize(120, 30) * devicePixelRatio, QImage::Format_RGB32);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(drawn);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(2, 20), QStringLiteral("Очей ранга"));
        return image;
    };
    const QImage image = draw(kestrival::toolkit::withBitmapStrike(font, devicePixelRatio));
    if (smoothed) {
        // As the platform draws the font: smoothed where it smooths (on
        // Windows, Tahoma's own table may say not to).
        QCOMPARE(image, draw(font));
    } else {
        // Bitmaps have no shades of grey.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int grey = qGray(image.pixel(x, y));
                QVERIFY2(grey == 0 || grey == 255,
                         qPrintable(QStringLiteral("grey %1 at %2, %3").arg(grey).arg(x).arg(y)));
            }
        }
    }
}

void FontsTest::textHeightIsTheWindowsMeasure()
{
    KESTRIVAL_REQUIRE_TAHOMA();
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    QCOMPARE(kestrival::toolkit::textHeight(font), 13);
}

// A family that no platform has stands for any that is missing.
void FontsTest::aMissingFamilyGivesWayToOneOfItsTextHeight()
{
    const kestrival::toolkit::FontDesign design{QStringLiteral("Kestrival Missing Sans"), 11, 13};
    const QString drawn = kestrival::toolkit::ensureFontFamily(design, {});
    QFont font(design.family);
    font.setPixelSize(design.pixelSize);
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(QFontInfo(font).family(), drawn);
    QCOMPARE(kestrival::toolkit::textHeight(font), design.textHeight);
    QFont::removeSubstitutions(design.family);
}

// Without Tahoma the window is drawn in a family of Tahoma's text height,
// and keeps the design's size; and the program finds Wine's Tahoma again
// whatever the working folder is (under Wine, on another drive than the
// fonts'). The platform's own database must lack Tahoma, as Debian's and
// Wine's do: the program registers it itself.
void FontsTest::theWindowKeepsItsSizeWithoutTahoma()
{
    KESTRIVAL_REQUIRE_TAHOMA();
    const kestrival::toolkit::FontDesign design = kestrival::toolkit::windowFontDesign();
    QFontDatabase::removeAllApplicationFonts();
    if (QFontDatabase::hasFamily(design.family))
        QSKIP("the platform's font database has Tahoma itself");
    const QString drawn = kestrival::toolkit::ensureFontFamily(design, {});
    QVERIFY(drawn != design.family);
    {
        kestrival::ui::TForm2 form(nullptr, kestrival::tests::kNoSkins);
        QCOMPARE(QFontInfo(form.font()).family(), drawn);
        QCOMPARE(form.size(), QSize(616, 358));
    }
    QFont::removeSubstitutions(design.family);

    const QString workingFolder = QDir::currentPath();
#ifdef _WIN32
    QVERIFY(QDir::setCurrent(QStringLiteral("C:/")));
#endif
    const QString found = kestrival::toolkit::ensureFontFamily(design);
    QDir::setCurrent(workingFolder);
    QCOMPARE(found, design.family);
    QCOMPARE(QFontInfo(QFont(design.family)).family(), design.family);
}

KESTRIVAL_APPLICATION_TEST_MAIN(FontsTest)

#include "tst_fonts.moc"
