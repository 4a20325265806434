// SPDX-License-Identifier: MIT
// One click of "Рассчитать" on a shown window: the whole run, reading the
// fields, emptying the lists and appending the 47 lines.
#include "skin/skin_style.h"
#include "skin/skinned_controls.h"
#include "toolkit/application.h"
#include "ui/Unit2.h"

#include "kestrival_test_paths.h"

#include <QTest>

class ClickBench : public QObject
{
    Q_OBJECT

private slots:
    void clickToLines_data()
    {
        QTest::addColumn<QString>("skins");
        QTest::addColumn<bool>("paint");
        // clang-format off
        QTest::newRow("skin off, the run")                        << QStringLiteral("/nonexistent/kestrival/skins")      << false;
        QTest::newRow("skin off, the run and painting the lists") << QStringLiteral("/nonexistent/kestrival/skins")      << true;
        QTest::newRow("Elegant, the run")                         << QStringLiteral(KESTRIVAL_SOURCE_DIR "/data/skins") << false;
        QTest::newRow("Elegant, the run and painting the lists")  << QStringLiteral(KESTRIVAL_SOURCE_DIR "/data/skins") << true;
        // clang-format on
    }

    void clickToLines()
    {
        QFETCH(QString, skins);
        QFETCH(bool, paint);
        kestrival::ui::TForm2 form(nullptr, skins);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.sEdit1->setText(QStringLiteral("125430"));
        form.sEdit2->setText(QStringLiteral("250000"));
        form.sCheckBox1->setChecked(true);
        form.sButton1->click();
        QBENCHMARK
        {
            form.sButton1->click();
            if (paint) {
                // Lay out and paint the new lines, as the next frame does.
                for (QTextEdit* list : {form.sMemo1, form.sMemo2, form.sMemo3})
                    list->viewport()->repaint();
            }
        }
        QCOMPARE(form.sMemo2->document()->blockCount(), 35);
        kestrival::skin::removeSkinStyle();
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
