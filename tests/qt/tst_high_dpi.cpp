// SPDX-License-Identifier: MIT
#include "skin/skinned_controls.h"
#include "tests/support/tahoma.h"
#include "tests/support/text_lines.h"
#include "toolkit/application.h"
#include "ui/Unit2.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cmath>

using kestrival::toolkit::Application;
using kestrival::ui::TForm2;

namespace {

// A control as the rule places it, in Qt's logical pixels, and its font's
// size in device pixels (0: the system's font). A width of 0 is not
// checked: labels and check boxes size themselves to their text.
struct Placed
{
    const char* name;
    QRect rect;
    qreal fontPixels;
};

using Layout = QList<Placed>;

// The size of the font that Qt draws for a widget, in device pixels.
qreal devicePixelSize(const QWidget* widget)
{
    return QRawFont::fromFont(widget->font()).pixelSize() * widget->devicePixelRatioF();
}

// The width of a stem, from the runs of ink along the rows of an image of
// dark text: each run's width is its pixels' coverage summed, so smoothed
// edges count for what they hold. Stems cross most rows, so the median run
// is one.
qreal stemWidth(const QImage& image)
{
    QList<qreal> runs;
    for (int y = 0; y < image.height(); ++y) {
        qreal run = 0;
        for (int x = 0; x <= image.width(); ++x) {
            const qreal coverage = x < image.width() ? (255 - qGray(image.pixel(x, y))) / 255.0 : 0;
            if (coverage > 0.1) {
                run += coverage;
            } else if (run > 0) {
                runs.append(run);
                run = 0;
            }
        }
    }
    if (runs.isEmpty())
        return 0;
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

Q_DECLARE_METATYPE(Layout)

// Runs under Qt's own scaling: the rows of one factor at a time, with the
// factor in KESTRIVAL_TEST_SCALE_FACTOR, which becomes QT_SCALE_FACTOR
// (Wine passes no QT_ variable on to a Windows program); or under a screen
// of that density.
class HighDpiTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void layoutFollowsTheRuleInDevicePixels_data();
    void layoutFollowsTheRuleInDevicePixels();
    void headingsAreBold_data();
    void headingsAreBold();

private:
    // The row's factor, which names it.
    static qreal factor() { return QByteArray(QTest::currentDataTag()).toDouble(); }
};

void HighDpiTest::init()
{
    QCOMPARE(qApp->devicePixelRatio(), factor()); // each row runs under its own factor
    KESTRIVAL_REQUIRE_TAHOMA();
}

// The rule, worked by hand. The window font, Tahoma 11 pixels at design,
// is 11 times the factor in device pixels, as Qt scales it: 13.75 at 1.25,
// 16.5 at 1.5 and 22 at 2. Windows rounds that height to 14, 17 and 22, and
// its text height there (Tahoma's Windows ascent 2049 and descent 423 per
// 2048 of the size, each rounded) is 14 + 3 = 17, 17 + 4 = 21 and 22 + 5 =
// 27, which over 13 is the ratio r. A design length L becomes round(L * r)
// device pixels, round(round(L * r) / factor) logical ones, rectangles by
// their right and bottom edges. The fonts that controls set themselves
// scale by r, to the nearest whole logical pixel, as Qt's fonts come: 11
// pixels become 14, 18 and 23 device pixels, so 11, 12 and 12 logical ones
// (13.75, 18 and 24 device pixels); the headings' 13 become 17, 21 and 27,
// so 14 logical ones (17.5, 21 and 28). The check boxes and the button keep
// the window font; the status bar keeps the system's and lies along the
// bottom of the client area. Labels are as high as their font's Windows
// text height in device pixels: the headings 18 + 4 = 22, 21 + 4 = 25 and
// 28 + 6 = 34, so 18, 17 and 17 logical pixels; the "%" signs 14 + 3 = 17,
// 18 + 4 = 22 and 24 + 5 = 29, so 14, 15 and 15. The lists' lines, 13
// pixels apart at design, are 17, 21 and 27 device pixels apart, so 14
// logical ones at each factor (17.5, 21 and 28 device pixels).
void HighDpiTest::layoutFollowsTheRuleInDevicePixels_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("lineSpacing");
    QTest::addColumn<Layout>("layout");
    // clang-format off
    // sEdit1 is 224, 40, 121 x 21 at design: edges 224, 40, 345 and 61.
    // At 1.25, 224 * 17 / 13 = 292.9, so 293 device pixels, 234.4 logical.
    QTest::newRow("1.25") << QSize(645, 374) << 14 << Layout{
        {"sMemo2", {452, 0, 194, 378}, 13.75},   {"sEdit1", {234, 42, 127, 22}, 13.75},
        {"sMemo1", {0, 6, 176, 360}, 13.75},     {"sEdit2", {234, 101, 127, 21}, 13.75},
        {"sButton1", {259, 129, 79, 26}, 13.75}, {"sStatusBar1", {0, 354, 645, 20}, 0},
        {"sMemo3", {182, 292, 264, 62}, 13.75},  {"sEdit3", {338, 270, 26, 22}, 13.75},
        {"sEdit4", {338, 161, 26, 22}, 13.75},   {"sEdit5", {338, 184, 26, 22}, 13.75},
        {"sEdit6", {338, 247, 26, 22}, 13.75},
        {"sLabel1", {234, 27, 0, 18}, 17.5},    {"sLabel2", {234, 86, 0, 18}, 17.5},
        {"sLabel3", {367, 272, 0, 14}, 13.75},   {"sLabel4", {367, 163, 0, 14}, 13.75},
        {"sLabel5", {370, 253, 0, 14}, 13.75},   {"sLabel6", {256, 278, 0, 14}, 13.75},
        {"sLabel7", {367, 186, 0, 14}, 13.75},
        {"sCheckBox1", {234, 163, 0, 21}, 13.75}, {"sCheckBox2", {234, 185, 0, 21}, 13.75},
        {"sCheckBox3", {234, 206, 0, 21}, 13.75}, {"sCheckBox4", {234, 226, 0, 21}, 13.75},
        {"sCheckBox5", {234, 271, 0, 21}, 13.75}, {"sCheckBox6", {234, 248, 0, 21}, 13.75}};
    QTest::newRow("1.5") << QSize(663, 385) << 14 << Layout{
        {"sMemo2", {465, 0, 200, 389}, 18},   {"sEdit1", {241, 43, 130, 23}, 18},
        {"sMemo1", {0, 5, 181, 372}, 18},     {"sEdit2", {241, 103, 130, 23}, 18},
        {"sButton1", {267, 133, 81, 26}, 16.5}, {"sStatusBar1", {0, 365, 663, 20}, 0},
        {"sMemo3", {187, 301, 272, 64}, 18},  {"sEdit3", {348, 278, 27, 23}, 18},
        {"sEdit4", {348, 166, 27, 23}, 18},   {"sEdit5", {348, 189, 27, 23}, 18},
        {"sEdit6", {348, 254, 27, 23}, 18},
        {"sLabel1", {241, 28, 0, 17}, 21},    {"sLabel2", {241, 88, 0, 17}, 21},
        {"sLabel3", {378, 280, 0, 15}, 18},   {"sLabel4", {378, 168, 0, 15}, 18},
        {"sLabel5", {381, 261, 0, 15}, 18},   {"sLabel6", {264, 285, 0, 15}, 18},
        {"sLabel7", {378, 192, 0, 15}, 18},
        {"sCheckBox1", {240, 168, 0, 21}, 16.5}, {"sCheckBox2", {240, 191, 0, 21}, 16.5},
        {"sCheckBox3", {240, 212, 0, 22}, 16.5}, {"sCheckBox4", {240, 233, 0, 21}, 16.5},
        {"sCheckBox5", {240, 279, 0, 22}, 16.5}, {"sCheckBox6", {240, 255, 0, 22}, 16.5}};
    QTest::newRow("2") << QSize(640, 372) << 14 << Layout{
        {"sMemo2", {449, 0, 192, 375}, 24},   {"sEdit1", {233, 42, 126, 22}, 24},
        {"sMemo1", {0, 5, 175, 359}, 24},     {"sEdit2", {233, 100, 126, 22}, 24},
        {"sButton1", {258, 128, 78, 26}, 22}, {"sStatusBar1", {0, 352, 640, 20}, 0},
        {"sMemo3", {181, 290, 262, 62}, 24},  {"sEdit3", {336, 268, 26, 22}, 24},
        {"sEdit4", {336, 160, 26, 22}, 24},   {"sEdit5", {336, 183, 26, 22}, 24},
        {"sEdit6", {336, 245, 26, 22}, 24},
        {"sLabel1", {233, 27, 0, 17}, 28},    {"sLabel2", {233, 85, 0, 17}, 28},
        {"sLabel3", {365, 270, 0, 15}, 24},   {"sLabel4", {365, 162, 0, 15}, 24},
        {"sLabel5", {368, 252, 0, 15}, 24},   {"sLabel6", {255, 275, 0, 15}, 24},
        {"sLabel7", {365, 185, 0, 15}, 24},
        {"sCheckBox1", {232, 162, 0, 21}, 22}, {"sCheckBox2", {232, 184, 0, 21}, 22},
        {"sCheckBox3", {232, 205, 0, 21}, 22}, {"sCheckBox4", {232, 225, 0, 20}, 22},
        {"sCheckBox5", {232, 269, 0, 21}, 22}, {"sCheckBox6", {232, 246, 0, 21}, 22}};
    // clang-format on
}

void HighDpiTest::layoutFollowsTheRuleInDevicePixels()
{
    QFETCH(QSize, client);
    QFETCH(int, lineSpacing);
    QFETCH(Layout, layout);

    TForm2 form(nullptr, QStringLiteral("/nonexistent/kestrival/skins"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.size(), client);
    QCOMPARE(devicePixelSize(&form), 11 * factor());
    for (const Placed& placed : layout) {
        const auto* control = form.findChild<QWidget*>(QString::fromLatin1(placed.name));
        QVERIFY2(control, placed.name);
        const QRect rect = control->geometry();
        const QByteArray where = QStringLiteral("%1 at %2, %3, %4 x %5")
                                     .arg(QLatin1String(placed.name))
                                     .arg(rect.x())
                                     .arg(rect.y())
                                     .arg(rect.width())
                                     .arg(rect.height())
                                     .toUtf8();
        QVERIFY2(rect.topLeft() == placed.rect.topLeft(), where.constData());
        QVERIFY2(placed.rect.width() == 0 || rect.width() == placed.rect.width(), where.constData());
        QVERIFY2(rect.height() == placed.rect.height(), where.constData());
        if (placed.fontPixels > 0) {
            const qreal pixels = devicePixelSize(control);
            QVERIFY2(std::abs(pixels - placed.fontPixels) < 0.01,
                     qPrintable(QStringLiteral("%1: font of %2 device pixels").arg(placed.name).arg(pixels)));
        } else {
            QCOMPARE(control->font(), QApplication::font(control));
        }
        // Captions fit.
        if (const auto* box = qobject_cast<const QCheckBox*>(control))
            QVERIFY2(box->sizeHint().width() <= box->width(), placed.name);
    }

    form.sEdit1->setWholeText(QStringLiteral("0"));
    form.sEdit2->setWholeText(QStringLiteral("1000"));
    form.sButton1->click();
    for (const kestrival::skin::TsMemo* list : {form.sMemo1, form.sMemo2, form.sMemo3}) {
        QCOMPARE(list->verticalScrollBar()->singleStep(), lineSpacing);
        const QList<qreal> tops = kestrival::tests::lineTops(list);
        for (qsizetype i = 1; i < tops.size(); ++i)
            QVERIFY2(tops[i] - tops[i - 1] == lineSpacing,
                     qPrintable(QStringLiteral("%1: line %2 at %3, the line before at %4")
                                    .arg(list->objectName())
                                    .arg(i)
                                    .arg(tops[i])
                                    .arg(tops[i - 1])));
    }
}

void HighDpiTest::headingsAreBold_data()
{
    QTest::addColumn<int>("stem");
    // At least 2/13 of the headings' 17, 21 and 27 device pixels, as at 13.
    QTest::newRow("1.25") << 2;
    QTest::newRow("1.5") << 3;
    QTest::newRow("2") << 4;
}

// The stems of the headings, on the pixels. Regular Tahoma's are 0.09 of its
// size: 1.6, 1.9 and 2.5 device pixels.
void HighDpiTest::headingsAreBold()
{
    QFETCH(int, stem);
    TForm2 form(nullptr, QStringLiteral("/nonexistent/kestrival/skins"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (QLabel* heading : {form.sLabel1, form.sLabel2}) {
        QImage image(heading->size() * heading->devicePixelRatioF(), QImage::Format_RGB32);
        image.setDevicePixelRatio(heading->devicePixelRatioF());
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            heading->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        if (!qEnvironmentVariableIsEmpty("KESTRIVAL_TEST_OUTPUT"))
            image.save(qEnvironmentVariable("KESTRIVAL_TEST_OUTPUT") + QLatin1Char('/') + heading->objectName()
                       + QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png"));
        const qreal width = stemWidth(image);
        qInfo("%s: stems of %.2f device pixels", qPrintable(heading->objectName()), width);
        QVERIFY2(width >= stem,
                 qPrintable(QStringLiteral("%1: stems of %2 device pixels").arg(heading->objectName()).arg(width)));
    }
}

int main(int argc, char* argv[])
{
    // Without it, the density is the screen's (under Wine, the prefix's
    // LogPixels: tests/windows/start_state_test.sh).
    if (qEnvironmentVariableIsSet("KESTRIVAL_TEST_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", qgetenv("KESTRIVAL_TEST_SCALE_FACTOR"));
    Application application(argc, argv);
    application.initialize();
    HighDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_high_dpi.moc"
