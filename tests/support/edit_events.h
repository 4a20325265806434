// SPDX-License-Identifier: MIT
#pragma once

// What a user's keys, drags and input methods send to a field, sent to it
// directly, as the tests of the edits do to both edits they compare.
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QWidget>

namespace kestrival::tests {

// A key pressed and released, typing text (which may be empty).
inline void sendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

// A text dragged onto the widget at a point, and dropped there or taken
// away again.
inline void dragText(QWidget* widget, const QString& text, QPoint at, bool dropped)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    if (dropped) {
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &drop);
    } else {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(widget, &leave);
    }
}

// An input method composing a text, then committing it.
inline void compose(QWidget* widget, const QString& text)
{
    QInputMethodEvent preedit(text, {});
    QCoreApplication::sendEvent(widget, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(widget, &commit);
}

// Chooses the item of the widget's context menu with that caption (the
// shortcut after a tab left out), where the widget shows a menu and the item
// is enabled.
inline void chooseFromMenu(QWidget* widget, const QString& caption)
{
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
    for (QMenu* menu : widget->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) == caption && action->isEnabled()) {
                action->trigger();
                break;
            }
        }
        menu->close();
        delete menu;
    }
}

} // namespace kestrival::tests
