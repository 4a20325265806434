// SPDX-License-Identifier: MIT
// The window on a Wayland compositor, with Qt's wayland platform: it shows
// with its caption and client size, and a calculation fills its lists.
// tests/e2e/wayland_e2e.sh runs it under a headless weston.
#include "skin/skinned_controls.h"
#include "tests/support/try_compare.h"
#include "toolkit/application.h"
#include "ui/Unit2.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using kestrival::ui::TForm2;

class WaylandTest : public QObject
{
    Q_OBJECT

private slots:
    void windowShowsAndCalculates()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        TForm2 form(nullptr, QStringLiteral("/nonexistent/kestrival/skins"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowHandle()->title(), QStringLiteral("Kestrival v 2.1"));
        QCOMPARE(form.size(), QSize(616, 358));
        form.sEdit1->setText(QStringLiteral("0"));
        form.sEdit2->setText(QStringLiteral("1000"));
        QTest::mouseClick(form.sButton1, Qt::LeftButton);
        KESTRIVAL_TRY_COMPARE(form.sMemo3->toPlainText(), QStringLiteral("1 Альф\n0 Бетт\n0 Гамм\n0 Дельт\n"));
        QVERIFY(form.sMemo1->isVisible());
    }
};

int main(int argc, char* argv[])
{
    kestrival::toolkit::Application application(argc, argv);
    application.initialize();
    WaylandTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
