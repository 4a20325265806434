// SPDX-License-Identifier: MIT
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

namespace kestrival::skin {

// The skinned controls: the matching Qt widgets with the behaviour the window
// relies on. Each control that a skin draws names its skin section in the
// dynamic property "skinSection", which the skin's style sheet selects on.
inline constexpr char kSkinSectionProperty[] = "skinSection";

// A caption label that an edit or a list can carry beside itself. The window
// leaves every caption empty, so none shows; it has no effect in this
// toolkit, which draws no such label.
struct TsBoundLabel
{
    QString Caption;
};

class TsLabel : public QLabel
{
    Q_OBJECT

public:
    // Transparent over its parent. The text's baseline lies the font's
    // Windows ascent below the top, where Windows draws it.
    explicit TsLabel(QWidget* parent);

    // Fits the label to its text: the text's width, and the font's Windows
    // text height (16 for Tahoma at 13 pixels, 13 at 11 pixels).
    void autoSize();

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeBaseline();
};

class TsEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Single line, no length limit, any characters; the whole text is
    // selected when the field is entered with the keyboard.
    explicit TsEdit(QWidget* parent);

    TsBoundLabel BoundLabel;
};

class TsMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    // Multi-line and editable; vertical scroll bar only; long lines wrap;
    // Enter starts a new line and Tab moves the focus on.
    explicit TsMemo(QWidget* parent);

    // Adds text that holds whole lines, each ending in "\n", after the last
    // line, in one edit.
    void appendLines(const QString& lines);

    TsBoundLabel BoundLabel;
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
