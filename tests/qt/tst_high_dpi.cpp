// SPDX-License-Identifier: MIT
#include "tests/support/tahoma.h"
#include "toolkit/application.h"
#include "ui/Unit2.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using kestrival::toolkit::Application;
using kestrival::ui::TForm2;

// Runs under Qt's own scaling: each row on its own, with the row's factor
// in KESTRIVAL_TEST_SCALE_FACTOR, which becomes QT_SCALE_FACTOR. (Wine
// passes no QT_ variable on to a Windows program.) The window's layout rule still applies, in device pixels:
// Tahoma at 11 logical pixels is 14 device pixels at 1.25 (text height 17)
// and 22 at 2 (text height 27), so everything scales by 17/13 or 27/13 in
// device pixels, and by that over the factor in Qt's logical ones.
class HighDpiTest : public QObject
{
    Q_OBJECT

private slots:
    void layoutFollowsTheRuleInDevicePixels_data();
    void layoutFollowsTheRuleInDevicePixels();
};

void HighDpiTest::layoutFollowsTheRuleInDevicePixels_data()
{
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("edit");
    QTest::addColumn<int>("headingPixels");
    QTest::addColumn<QRect>("statusBar");
    // sEdit1 is 224, 40, 121 x 21 at design: edges 224, 40, 345 and 61.
    // 1.25: 224 * 17 / 13 = 292.9, so 293 device pixels, 234.4 logical.
    QTest::newRow("1.25") << 1.25 << QSize(645, 374) << QRect(234, 42, 127, 22) << 14 << QRect(0, 354, 645, 20);
    QTest::newRow("2") << 2.0 << QSize(640, 372) << QRect(233, 42, 126, 22) << 14 << QRect(0, 352, 640, 20);
}

void HighDpiTest::layoutFollowsTheRuleInDevicePixels()
{
    QFETCH(qreal, factor);
    QFETCH(QSize, client);
    QFETCH(QRect, edit);
    QFETCH(int, headingPixels);
    QFETCH(QRect, statusBar);

    QCOMPARE(qApp->devicePixelRatio(), factor); // each row runs under its own factor
    KESTRIVAL_REQUIRE_TAHOMA();

    TForm2 form(nullptr, QStringLiteral("/nonexistent/kestrival/skins"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.size(), client);
    QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("sEdit1"))->geometry(), edit);
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("sLabel1"))->font().pixelSize(), headingPixels);
    QCOMPARE(form.findChild<QWidget*>(QStringLiteral("sStatusBar1"))->geometry(), statusBar);
}

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", qgetenv("KESTRIVAL_TEST_SCALE_FACTOR"));
    Application application(argc, argv);
    application.initialize();
    HighDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_high_dpi.moc"
