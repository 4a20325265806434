// SPDX-License-Identifier: MIT
// The toolkit's handlers where the application object is a plain
// QApplication, as in another program that borrows the window's pieces.
#include "numbers/number_conversion.h"
#include "tests/support/modal_box.h"
#include "toolkit/application.h"

#include <QPushButton>
#include <QTest>

using kestrival::toolkit::Application;

// These tests run with a plain QApplication, so the toolkit finds no Application of its own. One
// test pins that instance() is then null, the other that an exception thrown inside runHandler
// still ends in a message box.
class PlainApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    void isNoApplication() { QCOMPARE(Application::instance(), nullptr); }

    void handlerErrorsStillReachAnErrorBox()
    {
        QString caption, text;
        kestrival::tests::ModalBoxHandler handler([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        // The box is modal, so the handler that reads and closes it has to exist before this call.
        kestrival::toolkit::runHandler([] { kestrival::numbers::StrToInt(u"x"); });
        QVERIFY(handler.handled());
        QCOMPARE(caption, QStringLiteral("kestrival_qt_plain_application_tests"));
        QCOMPARE(text, QStringLiteral("''\u2068x\u2069'' is not a valid integer value."));
    }
};

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    PlainApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plain_application.moc"
