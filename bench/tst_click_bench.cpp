// SPDX-License-Identifier: MIT
// One click of "Рассчитать" on a shown window: the whole run, reading the
// fields, emptying the lists and appending the 47 lines.
#include "skin/skinned_controls.h"
#include "toolkit/application.h"
#include "ui/Unit2.h"

#include <QTest>

class ClickBench : public QObject
{
    Q_OBJECT

private slots:
    void clickToLines_data()
    {
        QTest::addColumn<QString>("skins");
        QTest::newRow("skin off") << QStringLiteral("/nonexistent/kestrival/skins");
        QTest::newRow("Elegant") << QStringLiteral(KESTRIVAL_SOURCE_DIR "/data/skins");
    }

    void clickToLines()
    {
        QFETCH(QString, skins);
        kestrival::ui::TForm2 form(nullptr, skins);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.sEdit1->setText(QStringLiteral("125430"));
        form.sEdit2->setText(QStringLiteral("250000"));
        form.sCheckBox1->setChecked(true);
        QBENCHMARK {
            form.sButton1->click();
            // The lists lay themselves out and paint as the window shows them.
            form.repaint();
        }
        QCOMPARE(form.sMemo2->blockCount(), 35);
        qApp->setStyleSheet(QString());
    }
};

int main(int argc, char* argv[])
{
    kestrival::toolkit::Application application(argc, argv);
    application.initialize();
    ClickBench bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "tst_click_bench.moc"
