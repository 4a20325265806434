// SPDX-License-Identifier: MIT
#include "skin/skin_style.h"
#include "skin/skinned_controls.h"
#include "tests/support/tahoma.h"
#include "toolkit/application.h"
#include "ui/Unit2.h"

#include "kestrival_test_paths.h"

#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVersionNumber>

using kestrival::toolkit::Application;
using kestrival::ui::TForm2;

// Renders the window on a real display (Xvfb) in both looks, at start and
// after a calculation typed in as a person would, and compares the pixels
// the display shows with reference images made once from a build that was
// looked at and judged right. A region that differs beyond a small tolerance
// fails the test; the actual image and a diff image (differing pixels in red
// over a faded copy) are written to KESTRIVAL_VISUAL_OUTPUT.
//
// The references in reference/ were made under Qt 6.4. Where a later Qt's
// own drawing differs (Qt 6.8's Fusion style draws the scroll bars' arrow
// buttons and edges otherwise), that Qt has references of its own in
// reference/qt-MAJOR.MINOR, looked at zoomed in, for the images that differ;
// the others are the same under both.
//
// To remake the references after a change that was looked at and judged
// right: KESTRIVAL_VISUAL_UPDATE=1 ctest -R visual, then look at every image.
// Under a Qt that has references of its own, those are written.
namespace {

// A pixel differs when a channel is off by more than this; a tile of
// kTile x kTile pixels fails when more than kPixelsPerTile of its pixels do.
constexpr int kChannelTolerance = 24;
constexpr int kTile = 8;
constexpr int kPixelsPerTile = 2;

bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > kChannelTolerance || std::abs(qGreen(a) - qGreen(b)) > kChannelTolerance
        || std::abs(qBlue(a) - qBlue(b)) > kChannelTolerance;
}

// The failing tiles' outline, or an empty rectangle when the images match.
QRect differingRegion(const QImage& actual, const QImage& reference, QImage* diff)
{
    *diff = actual.convertToFormat(QImage::Format_RGB32);
    QPainter fade(diff);
    fade.fillRect(diff->rect(), QColor(255, 255, 255, 180));
    fade.end();
    QRect region;
    for (int top = 0; top < actual.height(); top += kTile) {
        for (int left = 0; left < actual.width(); left += kTile) {
            int count = 0;
            for (int y = top; y < std::min(top + kTile, actual.height()); ++y) {
                for (int x = left; x < std::min(left + kTile, actual.width()); ++x) {
                    if (differs(actual.pixel(x, y), reference.pixel(x, y))) {
                        diff->setPixel(x, y, qRgb(255, 0, 0));
                        ++count;
                    }
                }
            }
            if (count > kPixelsPerTile)
                region |= QRect(left, top, kTile, kTile);
        }
    }
    return region;
}

} // namespace

class VisualTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void windowLooksAsJudged_data();
    void windowLooksAsJudged();
};

void VisualTest::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb")
        KESTRIVAL_QLACKING("no X display (run the test through visual_test.sh)");
    KESTRIVAL_REQUIRE_TAHOMA();
    // A steady text cursor: the focused field looks the same in every shot.
    QApplication::setCursorFlashTime(0);
}

void VisualTest::cleanup() { kestrival::skin::removeSkinStyle(); }

void VisualTest::windowLooksAsJudged_data()
{
    QTest::addColumn<QString>("skins");
    QTest::addColumn<bool>("calculate");
    const QString elegant = QStringLiteral(KESTRIVAL_SOURCE_DIR "/data/skins");
    const QString none = QStringLiteral("/nonexistent/kestrival/skins");
    QTest::newRow("standard-start") << none << false;
    QTest::newRow("standard-calculated") << none << true;
    QTest::newRow("elegant-start") << elegant << false;
    QTest::newRow("elegant-calculated") << elegant << true;
}

void VisualTest::windowLooksAsJudged()
{
    QFETCH(QString, skins);
    QFETCH(bool, calculate);

    TForm2 form(nullptr, skins);
    form.move(40, 40);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The pointer away from the window, so nothing shows as hot.
    QCursor::setPos(form.screen()->geometry().bottomRight() - QPoint(5, 5));
    if (calculate) {
        // The example from the README: 0 now, 1000 before the promotion.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.sButton1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }

    const QString name = QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png");
    const QString references = QStringLiteral(KESTRIVAL_SOURCE_DIR "/tests/visual/reference/");
    const QVersionNumber qt = QLibraryInfo::version();
    const QString ownPath
        = references + QStringLiteral("qt-%1.%2/").arg(qt.majorVersion()).arg(qt.minorVersion()) + name;
    const QString referencePath = QFileInfo::exists(ownPath) ? ownPath : references + name;
    const auto grab
        = [&form] { return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32); };
    if (qEnvironmentVariableIntValue("KESTRIVAL_VISUAL_UPDATE") == 1) {
        // Written once the window has looked the same for half a second.
        QImage settled;
        for (QImage shown = grab(); shown != settled; shown = grab()) {
            settled = shown;
            QTest::qWait(500);
        }
        QVERIFY(settled.save(referencePath));
        QSKIP("reference written; look at it before committing it");
    }
    const QImage reference = QImage(referencePath).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!reference.isNull(), qPrintable(QStringLiteral("no reference image ") + referencePath));

    // The window is compared as soon as the display shows it as judged; a
    // slow build (the sanitizers) paints later, so the last grab of ten
    // seconds is what fails.
    QImage actual;
    QImage diff;
    QRect region;
    QDeadlineTimer deadline(10000);
    do {
        QTest::qWait(50);
        actual = grab();
        if (actual.size() == reference.size())
            region = differingRegion(actual, reference, &diff);
    } while ((actual.size() != reference.size() || !region.isEmpty()) && !deadline.hasExpired());
    QCOMPARE(actual.size(), form.size());

    const QDir output(qEnvironmentVariable("KESTRIVAL_VISUAL_OUTPUT", QDir::currentPath()));
    output.mkpath(QStringLiteral("."));
    const auto fail = [&](const QString& why, const QImage* diffImage) {
        actual.save(output.filePath(QStringLiteral("actual-") + name));
        if (diffImage)
            diffImage->save(output.filePath(QStringLiteral("diff-") + name));
        QFAIL(qPrintable(why + QStringLiteral("; see ") + output.filePath(QStringLiteral("*-") + name)));
    };
    if (reference.size() != actual.size()) {
        fail(QStringLiteral("the window is %1 x %2, the reference %3 x %4")
                 .arg(actual.width())
                 .arg(actual.height())
                 .arg(reference.width())
                 .arg(reference.height()),
             nullptr);
        return;
    }
    if (!region.isEmpty()) {
        fail(QStringLiteral("pixels differ from the reference within %1, %2, %3 x %4")
                 .arg(region.x())
                 .arg(region.y())
                 .arg(region.width())
                 .arg(region.height()),
             &diff);
    }
}

int main(int argc, char* argv[])
{
    Application application(argc, argv);
    application.initialize();
    VisualTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_visual.moc"
