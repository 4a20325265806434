// SPDX-License-Identifier: MIT
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdlib>

// Ends the process once the watched window has painted for the first time
// and the paint has been flushed to the screen, without tearing anything
// down, so that a start-up measured from outside ends at the first paint.
class FirstPaintExit : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // The window's backing store is flushed before the event loop
            // runs the next timer.
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};
