// SPDX-License-Identifier: MIT
#include "skin/skinned_controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>

#include <limits>

namespace kestrival::skin {

TsLabel::TsLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
}

TsEdit::TsEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setProperty(kSkinSectionProperty, QStringLiteral("EDIT"));
    setMaxLength(std::numeric_limits<int>::max());
}

TsMemo::TsMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setProperty(kSkinSectionProperty, QStringLiteral("EDIT"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
}

void TsMemo::appendLines(const QString& lines)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(lines);
}

TsCheckBox::TsCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    setProperty(kSkinSectionProperty, QStringLiteral("CHECKBOX"));
    setTristate(false);
    setAutoFillBackground(true);
}

void TsCheckBox::autoSize() { resize(sizeHint().width(), height()); }

TsButton::TsButton(QWidget* parent)
    : QPushButton(parent)
{
    setProperty(kSkinSectionProperty, QStringLiteral("BUTTON"));
    setAutoDefault(false);
    setDefault(false);
}

void TsButton::keyPressEvent(QKeyEvent* event)
{
    // Keypad Enter comes with the keypad modifier; it presses the button too.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TsStatusBar::TsStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    setProperty(kSkinSectionProperty, QStringLiteral("STATUSBAR"));
    // The bar lies over the lower ends of the lists: it paints its whole
    // background so that nothing of them shows through.
    setAutoFillBackground(true);
    setSizeGripEnabled(true);
    setFocusPolicy(Qt::NoFocus);
    if (parent)
        parent->installEventFilter(this);
}

QLabel* TsStatusBar::addPanel(int width, const QString& text)
{
    auto* panel = new QLabel(text, this);
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel->setMinimumWidth(width);
    if (m_lastPanel) {
        removeWidget(m_lastPanel);
        insertWidget(m_panelCount - 1, m_lastPanel, 0);
        m_lastPanel->show();
    }
    addWidget(panel, 1);
    m_lastPanel = panel;
    ++m_panelCount;
    return panel;
}

bool TsStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        dock();
    return QStatusBar::eventFilter(watched, event);
}

void TsStatusBar::dock()
{
    const QWidget* form = parentWidget();
    setGeometry(0, form->height() - height(), form->width(), height());
}

} // namespace kestrival::skin
