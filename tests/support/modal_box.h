// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace kestrival::tests {

// Waits for the next message box to come up and hands it to handle, which
// must close it. It looks every 10 ms, so a box that comes up late is still
// found; after the deadline it gives up and closes whatever modal window is
// up, so that a test that expected a box fails instead of hanging.
class ModalBoxHandler : public QObject
{
public:
    explicit ModalBoxHandler(std::function<void(QMessageBox*)> handle, int deadlineMs = 10'000)
        : m_handle(std::move(handle))
        , m_deadlineMs(deadlineMs)
    {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, &ModalBoxHandler::look);
        m_timer.start(10);
    }

    bool handled() const { return m_handled; }

private:
    void look()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            m_timer.stop();
            m_handled = true;
            m_handle(box);
        } else if (m_clock.elapsed() > m_deadlineMs) {
            m_timer.stop();
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        }
    }

    std::function<void(QMessageBox*)> m_handle;
    int m_deadlineMs;
    QElapsedTimer m_clock;
    QTimer m_timer;
    bool m_handled = false;
};

} // namespace kestrival::tests
