// SPDX-License-Identifier: MIT
#include "tests/support/window_test.h"

#include "skin/skinned_controls.h"

#include <QPushButton>
#include <QRegularExpression>

namespace kestrival::tests {

// Gives the tests of the window a fresh fixture: Qt Test runs init before and cleanup after each
// test function. Errors that go through the application's presenter land in m_boxes, where a test
// can read them after calculate. showWindowWithRealBoxes swaps this for a new form and real boxes.
QList<int> inkRows(const QImage& image, const QRect& area)
{
    QList<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (ink(image, x, y)) {
                rows.append(y);
                // One dark pixel settles the row, so each row is listed once.
                break;
            }
        }
    }
    return rows;
}

void WindowTest::init()
{
    // Every warning is a fault, but the offscreen plugin's note on size hints.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints).*")));
    m_boxes.clear();
    toolkit::Application::instance()->setErrorPresenter(
        [this](const toolkit::ErrorBox& box, QWidget*) { m_boxes.push_back(box); });
    m_form = std::make_unique<ui::TForm2>(nullptr, kNoSkins);
}

void WindowTest::cleanup()
{
    // The form goes first, so an error raised while it is destroyed still reaches the recording
    // presenter.
    m_form.reset();
    toolkit::Application::instance()->setErrorPresenter(toolkit::showMessageBox);
}

void WindowTest::calculate(const QString& now, const QString& promotion)
{
    m_form->sEdit1->setWholeText(now);
    m_form->sEdit2->setWholeText(promotion);
    m_form->sButton1->click();
}

bool WindowTest::showWindowWithRealBoxes()
{
    // Drops the form and the recorder that init set up; m_boxes gets nothing more in this test.
    cleanup();
    m_form = std::make_unique<ui::TForm2>(nullptr, kNoSkins);
    m_form->show();
    return QTest::qWaitForWindowExposed(m_form.get());
}

} // namespace kestrival::tests
