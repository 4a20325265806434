// SPDX-License-Identifier: MIT
#pragma once

#include "skin/ts_edit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>

namespace kestrival::skin {

// The skinned controls: the matching Qt widgets with the behaviour the window
// relies on. The skin's style knows them by class.

class TsLabel : public QLabel
{
    Q_OBJECT

public:
    // Transparent over its parent. The text's baseline lies the font's
    // Windows ascent below the top, where Windows draws it.
    explicit TsLabel(QWidget* parent);

    // Fits the label to its text: the text's width, and the font's Windows
    // text height on its screen (16 for Tahoma at 13 pixels, 13 at 11).
    void autoSize();

protected:
    void changeEvent(QEvent* event) override;
    // A bold font whose outlines are light at its size (Wine's Tahoma Bold
    // away from its bitmaps) is drawn with its stems widened to
    // toolkit::kBoldStemShare of its size, as bold stands at 13 pixels. That
    // drawing is of one line at the contents' top left: it ignores the
    // alignment, indent, margin, word wrap and disabled colour, which no
    // such label on the window sets.
    void paintEvent(QPaintEvent* event) override;

private:
    void fontChanged();

    qreal m_stemShortfall = 0;
};

class TsMemo : public QTextEdit
{
    Q_OBJECT

public:
    // Multi-line and editable, plain text only; vertical scroll bar only;
    // long lines wrap; Enter starts a new line and Tab moves the focus on.
    explicit TsMemo(QWidget* parent);

    // Adds text that holds whole lines, each ending in "\n", after the last
    // line, in one edit.
    void appendLines(const QString& lines);

    // The distance from each line's top to the next one's, in logical
    // pixels, as Windows spaces a list's lines by its font's text height.
    // Where the font's own lines are closer (Tahoma's 11-pixel strike: 11),
    // a line's text stands at the foot of the extra room, so that its
    // baseline lies where Windows puts it. Every text the list holds or is
    // given keeps it; a scroll arrow moves by one line.
    void setLineSpacing(int pixels);
    int lineSpacing() const { return m_lineSpacing; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // The lines' format for the spacing in the current font.
    QTextBlockFormat lineFormat() const;
    // Gives every line of the text the spacing, unless the text has it.
    void keepLineSpacing();

    int m_lineSpacing = 0;
};

class TsCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    // Two states, caption right of the box. It paints its own background, so
    // that what lies beneath it stays hidden.
    explicit TsCheckBox(QWidget* parent);

    // Fits the width to the caption, keeping the position and the height.
    void autoSize();
};

class TsButton : public QPushButton
{
    Q_OBJECT

public:
    // Neither a default nor a cancel button: Enter and Escape elsewhere do
    // not press it. Enter, Return and Space press it while it has the focus.
    explicit TsButton(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TsStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    // Docked to the bottom edge of its parent across the whole width, with a
    // size grip; it takes no focus.
    explicit TsStatusBar(QWidget* parent);

    // Adds a panel with a lowered bevel and left-aligned plain text. The
    // panels stand from the left end, two pixels below the bar's top edge
    // and down to its bottom; the last one stretches to the right end, under
    // the size grip, whatever its width.
    QLabel* addPanel(int width, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void dock();
    void placePanels();

    struct Panel
    {
        QLabel* label;
        int width;
    };
    QList<Panel> m_panels;
};

} // namespace kestrival::skin
