// SPDX-License-Identifier: MIT
// The application object: the program's icon and identity, and its title.
#include "tests/support/window_test.h"
#include "toolkit/application.h"
#include "ui/Unit2.h"

#include <QTest>

using kestrival::tests::kNoSkins;
using kestrival::ui::TForm2;

// Checks the identity that the running application carries and the function that turns an
// executable's path into a title. The icon and desktop name are application-wide state that
// nothing in the class sets, so they must be in place before the slots run. The title test depends
// only on its rows, each run separately.
class ApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    void theProgramHasItsIconAndDesktopIdentity();
    void titleIsTheExecutablesNameCutAtTheFirstDot_data();
    void titleIsTheExecutablesNameCutAtTheFirstDot();
};

void ApplicationTest::theProgramHasItsIconAndDesktopIdentity()
{
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    // An icon holding only larger images would pass the null check, so the small size is asked for
    // by itself.
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    const TForm2 form(nullptr, kNoSkins);
    // QIcon has no equality operator; equal cache keys show that the form uses the application's
    // icon and not one of its own.
    QCOMPARE(form.windowIcon().cacheKey(), icon.cacheKey());
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.kestrival.Kestrival"));
}

void ApplicationTest::titleIsTheExecutablesNameCutAtTheFirstDot_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // clang-format off
    QTest::newRow("cut at the first dot, rest lower case") << "RadaRudi.Final.EXE"            << "Radarudi";
    // The backslash has to separate folders on every platform the test runs on.
    QTest::newRow("Windows folder dropped")                << "C:\\Games\\RadaRudi.Final.EXE" << "Radarudi";
    QTest::newRow("POSIX folder dropped")                  << "/usr/bin/kestrival"            << "kestrival";
    QTest::newRow("first letter kept as it is")            << "kESTRIVAL"                     << "kestrival";
    // П stays and ИЛОТ becomes илот, so lower-casing must reach beyond ASCII.
    QTest::newRow("Cyrillic lower-cased")                  << "/opt/ПИЛОТ.exe"                << QStringLiteral("Пилот");
    // The first dot is at index 0 of ".hidden", so there is no first letter to keep.
    QTest::newRow("leading dot leaves nothing")            << "/home/u/.hidden"               << "";
    // clang-format on
}

void ApplicationTest::titleIsTheExecutablesNameCutAtTheFirstDot()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(kestrival::toolkit::applicationTitle(path), title);
}

KESTRIVAL_APPLICATION_TEST_MAIN(ApplicationTest)

#include "tst_application.moc"
