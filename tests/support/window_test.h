// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/application.h"
#include "toolkit/error_display.h"
#include "ui/Unit2.h"

#include <QImage>
#include <QObject>
#include <QTest>

#include <memory>
#include <vector>

namespace kestrival::tests {

// These tests look at the standard look; the skin has tests of its own.
inline const QString kNoSkins = QStringLiteral("/nonexistent/kestrival/skins");

// Text on the window's light background: the dark pixels.
inline bool ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The rows of an image that hold ink, from the top.
QList<int> inkRows(const QImage& image, const QRect& area);

// What the tests of the window start from: a new window without a skin,
// whose error boxes are recorded rather than shown, and a warning taken for
// a fault.
class WindowTest : public QObject
{
    Q_OBJECT

protected:
    QWidget* control(const char* name) const { return m_form->findChild<QWidget*>(QLatin1String(name)); }
    void calculate(const QString& now, const QString& promotion);
    // A new window, shown, whose error boxes show for real.
    bool showWindowWithRealBoxes();

    std::unique_ptr<ui::TForm2> m_form;
    std::vector<toolkit::ErrorBox> m_boxes;

private slots:
    void init();
    void cleanup();
};

// The main of a test that runs in the application as the program sets it
// up.
#define KESTRIVAL_APPLICATION_TEST_MAIN(TestClass)                                                                     \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        kestrival::toolkit::Application application(argc, argv);                                                       \
        application.initialize();                                                                                      \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

} // namespace kestrival::tests
