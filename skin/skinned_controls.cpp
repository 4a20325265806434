// SPDX-License-Identifier: MIT
#include "skin/skinned_controls.h"

#include "toolkit/fonts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace kestrival::skin {

TsLabel::TsLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fontChanged();
}

void TsLabel::autoSize()
{
    // The height is a whole number of device pixels, as Windows measures
    // it, given back in logical ones; widened stems take their room.
    const qreal ratio = devicePixelRatioF();
    resize(fontMetrics().horizontalAdvance(text()) + static_cast<int>(std::ceil(m_stemShortfall)),
           static_cast<int>(std::lround(toolkit::textHeight(font(), ratio) / ratio)));
}

void TsLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fontChanged();
    QLabel::changeEvent(event);
}

void TsLabel::paintEvent(QPaintEvent* event)
{
    if (m_stemShortfall <= 0) {
        QLabel::paintEvent(event);
        return;
    }
    // The outlines, filled and stroked: the stroke widens each stem by its
    // width, half on either side.
    QPainterPath path;
    const QRect contents = contentsRect();
    path.addText(contents.left() + m_stemShortfall / 2, contents.top() + fontMetrics().ascent(), font(), text());
    const QColor color = palette().color(foregroundRole());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, m_stemShortfall, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    painter.drawPath(path);
}

void TsLabel::fontChanged()
{
    // Qt puts the baseline at its own ascent below the top, which for Tahoma
    // is up to three pixels less than the Windows one.
    const int shift = toolkit::windowsTextMetrics(font()).ascent - fontMetrics().ascent();
    setContentsMargins(0, std::max(shift, 0), 0, 0);
    m_stemShortfall = toolkit::boldStemShortfall(font());
}

TsMemo::TsMemo(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    // Typed and pasted lines take the format of the line they start in; a
    // text that replaces the whole (clear(), setPlainText()) comes in the
    // document's default format, and gets the spacing here.
    connect(document(), &QTextDocument::contentsChanged, this, &TsMemo::keepLineSpacing);
}

void TsMemo::appendLines(const QString& lines)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(lines);
}

void TsMemo::setLineSpacing(int pixels)
{
    m_lineSpacing = pixels;
    verticalScrollBar()->setSingleStep(std::max(pixels, 1));
    keepLineSpacing();
}

void TsMemo::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        keepLineSpacing();
}

QTextBlockFormat TsMemo::lineFormat() const
{
    // Where the font's own lines are closer, each line gets the room and its
    // text stands at the foot of it; where they are wider apart, as a font
    // that Qt rounds up to whole logical pixels may be, they are drawn
    // closer, the baseline at four fifths of the line.
    QTextBlockFormat format;
    const bool closer = QFontMetricsF(font()).height() <= m_lineSpacing;
    format.setLineHeight(m_lineSpacing, closer ? QTextBlockFormat::MinimumHeight : QTextBlockFormat::FixedHeight);
    return format;
}

void TsMemo::keepLineSpacing()
{
    if (m_lineSpacing <= 0)
        return;
    const QTextBlockFormat format = lineFormat();
    const auto spaced = [&format](const QTextBlock& block) {
        const QTextBlockFormat given = block.blockFormat();
        return given.lineHeightType() == format.lineHeightType() && given.lineHeight() == format.lineHeight();
    };
    QTextDocument* text = document();
    if (spaced(text->firstBlock()) && spaced(text->lastBlock()))
        return;
    // A whole new text has no history yet: the spacing is no edit that
    // undo would take back. Otherwise it joins the edit that brought it.
    const bool newText = !text->isUndoAvailable() && !text->isRedoAvailable();
    QTextCursor cursor(text);
    if (newText)
        cursor.beginEditBlock();
    else
        cursor.joinPreviousEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
    if (newText)
        text->clearUndoRedoStacks();
}

TsCheckBox::TsCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    setTristate(false);
    setAutoFillBackground(true);
}

void TsCheckBox::autoSize() { resize(sizeHint().width(), height()); }

TsButton::TsButton(QWidget* parent)
    : QPushButton(parent)
{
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
    // The panels are placed here, not by QStatusBar's layout, which keeps
    // three pixels above its widgets and so would cut the text's lower end
    // in a bar this low.
    auto* panel = new QLabel(text, this);
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_panels.append({panel, width});
    placePanels();
    return panel;
}

void TsStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    placePanels();
}

void TsStatusBar::placePanels()
{
    constexpr int kTopBorder = 2;
    constexpr int kGap = 2;
    int left = 0;
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        const bool last = i == m_panels.size() - 1;
        const int panelWidth = last ? std::max(width() - left, m_panels[i].width) : m_panels[i].width;
        m_panels[i].label->setGeometry(left, kTopBorder, panelWidth, height() - kTopBorder);
        left += panelWidth + kGap;
    }
    // The size grip stands in the corner, over the last panel's end.
    if (auto* grip = findChild<QSizeGrip*>())
        grip->raise();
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
