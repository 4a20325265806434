// SPDX-License-Identifier: MIT
#include "skin/skin_style.h"

#include "skin/skinned_controls.h"
#include "toolkit/form.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace kestrival::skin {

namespace {

// The skin section a widget takes its look from.
enum class Section { None, Form, Label, Edit, Button, CheckBox, StatusBar, StatusText, Dialog, DialogText };

// Looks through all ancestors, not just the parent, so a label in a nested container of a dialog
// box counts. The widget itself does not: a QDialog with no dialog box above it gives false.
bool inDialog(const QWidget* widget)
{
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (qobject_cast<const QDialog*>(above))
            return true;
    }
    return false;
}

// polish() and the metric and drawing methods all ask this, so a widget's colours, sizes and
// painting agree on one section. The first match wins, which makes the order matter: a TsLabel is
// a QLabel too, but in a dialog box it stays Label and never reaches DialogText. Plain labels
// count only in a status bar or a dialog box, plain push buttons only in a dialog box.
Section sectionOf(const QWidget* widget)
{
    // A style may be asked without a widget; the platform's look then applies.
    if (!widget)
        return Section::None;
    if (qobject_cast<const toolkit::TForm*>(widget))
        return Section::Form;
    if (qobject_cast<const TsLabel*>(widget))
        return Section::Label;
    if (qobject_cast<const TsEdit*>(widget) || qobject_cast<const TsMemo*>(widget))
        return Section::Edit;
    if (qobject_cast<const TsButton*>(widget))
        return Section::Button;
    if (qobject_cast<const TsCheckBox*>(widget))
        return Section::CheckBox;
    if (qobject_cast<const TsStatusBar*>(widget))
        return Section::StatusBar;
    if (qobject_cast<const QDialog*>(widget))
        return Section::Dialog;
    if (qobject_cast<const QLabel*>(widget) && qobject_cast<const TsStatusBar*>(widget->parentWidget()))
        return Section::StatusText;
    if (qobject_cast<const QPushButton*>(widget) && inDialog(widget))
        return Section::Button;
    if (qobject_cast<const QLabel*>(widget) && inDialog(widget))
        return Section::DialogText;
    return Section::None;
}

// Tells a part of a skinned control, such as a scroll bar, from a widget that stands free of the
// skin. polish() asks it only for widgets with no section of their own.
bool skinnedAbove(const QWidget* widget)
{
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (sectionOf(above) != Section::None)
            return true;
    }
    return false;
}

bool isViewport(const QWidget* widget)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// QColor::fromRgb() ignores the top byte and gives an opaque colour: 0x336699 becomes red 0x33,
// green 0x66, blue 0x99.
QColor rgb(std::uint32_t colour) { return QColor::fromRgb(static_cast<QRgb>(colour)); }

// A colour as a widget's background: its own background role, and the
// window role that most parts are drawn on.
void setBackground(QPalette& palette, const QWidget* widget, std::uint32_t colour)
{
    const QColor background = rgb(colour);
    palette.setColor(widget->backgroundRole(), background);
    palette.setColor(QPalette::Window, background);
}

void setForeground(QPalette& palette, std::uint32_t colour)
{
    const QColor foreground = rgb(colour);
    // Which role a widget draws its text with depends on its class: labels use WindowText, fields
    // Text, push buttons ButtonText.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, foreground);
}

// A box with a border of the given width and rounded corners, filled: the
// fill reaches the border's middle line, the border's straight parts are
// whole pixels, and its corners are arcs drawn smooth, an eighth of a
// circle from each side.
void drawBox(QPainter* painter, const QRect& rect, int border, int radius, const QColor& fill, const QColor& line)
{
    // Corners too small for the border, or too large for the box, are
    // square.
    if (2 * radius < border || 2 * radius > std::min(rect.width(), rect.height()))
        radius = 0;
    painter->save();
    if (radius > 0 && border > 0) {
        const qreal middle = border / 2.0;
        QPainterPath inside;
        // The fill's corner follows the border's middle line: a border of 2 and a radius of 5 put
        // the fill 1 pixel in, with corners of 4, so no fill colour shows outside the smooth outer
        // edge.
        const qreal corner = std::max(radius - middle, 0.0);
        inside.addRoundedRect(QRectF(rect).adjusted(middle, middle, -middle, -middle), corner, corner);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(inside, fill);
    } else {
        // Without a border the fill takes the whole rectangle, so a radius then has no effect.
        painter->fillRect(rect, fill);
    }
    if (border <= 0) {
        painter->restore();
        return;
    }

    painter->setRenderHint(QPainter::Antialiasing);
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const qreal r = radius, b = border;
    painter->setPen(Qt::NoPen);
    painter->setBrush(line);
    // The sides stop a radius short of each corner; with a radius of 0 they run the full length
    // and overlap in the corners.
    painter->drawRect(QRectF(x + r, y, w - 2 * r, b));
    painter->drawRect(QRectF(x + r, y + h - b, w - 2 * r, b));
    painter->drawRect(QRectF(x, y + r, b, h - 2 * r));
    painter->drawRect(QRectF(x + w - b, y + r, b, h - 2 * r));
    if (radius > 0) {
        painter->setPen(QPen(line, b, Qt::SolidLine, Qt::SquareCap));
        painter->setBrush(Qt::NoBrush);
        // The corners' circles, within the border's middle line.
        const qreal side = 2 * r - b;
        // A pen covers half its width on either side of its path, so the circles lie b / 2 inside
        // the box. For a 40 by 20 box at 0, 0 with a radius of 5 and a border of 2, side is 8,
        // left and top are 1, right is 31 and bottom is 11; the strokes then end exactly at 40 and
        // 20.
        const qreal left = x + b / 2, top = y + b / 2;
        const qreal right = x + w - 2 * r + b / 2, bottom = y + h - 2 * r + b / 2;
        const struct
        {
            qreal x, y;
            int start;
        } corners[] = {{right, top, 0}, {left, top, 90}, {left, bottom, 180}, {right, bottom, 270}};
        for (const auto& corner : corners) {
            const QRectF circle(corner.x, corner.y, side, side);
            // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock:
            // the corner with start 90 runs from twelve to nine o'clock, in two arcs of 45
            // degrees.
            painter->drawArc(circle, corner.start * 16, 45 * 16);
            painter->drawArc(circle, (corner.start + 45) * 16, 45 * 16);
        }
    }
    painter->restore();
}

// A check box's box: its border and corners, and the room between it and
// the caption. The box's side is the skin's.
constexpr int kBoxBorder = 1;
constexpr int kBoxRadius = 2;
// Both pixelMetric() and subElementRect() use this, so the spacing told to the platform and the
// caption's place agree.
constexpr int kCheckBoxSpacing = 5;

// Names of the dynamic properties in which polish() leaves a widget's earlier palette and font for
// unpolish(). An invalid value means that nothing is kept.
const char* const kUnskinnedPalette = "kestrivalUnskinnedPalette";
const char* const kUnskinnedFont = "kestrivalUnskinnedFont";

// Keeps what the widget's palette was before the skin, once: its own, or
// nothing of its own, so that it inherits again when the skin goes.
void keepUnskinnedPalette(QWidget* widget)
{
    // On a second polish() the widget's palette already holds the skin's colours; keeping those
    // would make them outlast the skin.
    if (widget->property(kUnskinnedPalette).isValid())
        return;
    // The value false is still a valid variant, so it marks the widget as handled and tells
    // unpolish() that there is no palette to give back.
    widget->setProperty(kUnskinnedPalette,
                        widget->testAttribute(Qt::WA_SetPalette) ? QVariant(widget->palette()) : QVariant(false));
}

// A field's or a list's box: the skin's face, and a border in the colour of
// the focus, of the pointer over it, or neither.
void drawEditBox(QPainter* painter, const QStyleOption* option, const SkinLook::Edit& edit)
{
    const QColor line = rgb(option->state & QStyle::State_HasFocus        ? edit.focusBorder
                                : option->state & QStyle::State_MouseOver ? edit.hotBorder
                                                                          : edit.border);
    drawBox(painter, option->rect, edit.borderWidth, edit.borderRadius, rgb(edit.color), line);
}

} // namespace

// QProxyStyle takes ownership of its base style, so it gets a new instance made by name and not
// the application's current style object, which the application manages itself.
SkinStyle::SkinStyle(const SkinLook& look)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    , m_look(look)
{ }

void SkinStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    const Section section = sectionOf(widget);
    if (section == Section::None) {
        // The parts of a skinned control (a list's scroll bars, the status
        // bar's size grip, a dialog box's button row) keep the platform's
        // colours: they take the application's palette where they would
        // take their control's. A list's viewport is the list itself.
        if (widget->testAttribute(Qt::WA_SetPalette) || !skinnedAbove(widget) || isViewport(widget))
            return;
        QPalette own = QApplication::palette(widget);
        // With every role marked as set, none is inherited from the skinned parent; an unmarked
        // role would take the parent's colour again.
        own.setResolveMask(~QPalette::ResolveMask(0));
        keepUnskinnedPalette(widget);
        widget->setPalette(own);
        return;
    }

    QPalette palette = widget->palette();
    QFont font = widget->font();
    switch (section) {
    case Section::None:
        break;
    case Section::Form:
        setBackground(palette, widget, m_look.form.color);
        setForeground(palette, m_look.form.text);
        if (!m_look.form.fontFamily.empty())
            font.setFamily(QString::fromStdString(m_look.form.fontFamily));
        break;
    case Section::Label:
        palette.setColor(QPalette::WindowText, rgb(m_look.labelText));
        palette.setColor(QPalette::Text, rgb(m_look.labelText));
        break;
    case Section::Edit:
        setBackground(palette, widget, m_look.edit.color);
        palette.setColor(QPalette::Base, rgb(m_look.edit.color));
        setForeground(palette, m_look.edit.text);
        palette.setColor(QPalette::Highlight, rgb(m_look.edit.selection));
        palette.setColor(QPalette::HighlightedText, rgb(m_look.edit.selectionText));
        widget->setAttribute(Qt::WA_Hover);
        widget->installEventFilter(this);
        // A list's frame draws its background, rounded at the corners,
        // and the viewport within it lets it show.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            area->viewport()->setAutoFillBackground(false);
        break;
    case Section::Button:
        setBackground(palette, widget, m_look.button.color);
        setForeground(palette, m_look.button.text);
        if (font.bold() != m_look.button.bold)
            font.setBold(m_look.button.bold);
        widget->setAttribute(Qt::WA_Hover);
        break;
    case Section::CheckBox:
        setBackground(palette, widget, m_look.form.color);
        setForeground(palette, m_look.checkBox.text);
        widget->setAttribute(Qt::WA_Hover);
        break;
    case Section::StatusBar:
        setBackground(palette, widget, m_look.statusBar.color);
        setForeground(palette, m_look.statusBar.text);
        break;
    case Section::StatusText:
        setForeground(palette, m_look.statusBar.text);
        break;
    case Section::Dialog:
        setBackground(palette, widget, m_look.dialog.color);
        break;
    case Section::DialogText:
        setForeground(palette, m_look.dialog.text);
        // A size of 0 or less keeps the font's own size.
        if (m_look.dialog.fontSize > 0)
            font.setPixelSize(m_look.dialog.fontSize);
        break;
    }
    // This has to come before setPalette(), or the skin's palette would be the one kept.
    keepUnskinnedPalette(widget);
    widget->setPalette(palette);
    // Where the skin changes nothing, setFont() is left out: the widget goes on inheriting its
    // font, and unpolish() finds none to put back.
    if (font != widget->font()) {
        if (!widget->property(kUnskinnedFont).isValid())
            widget->setProperty(kUnskinnedFont, widget->font());
        widget->setFont(font);
    }
}

// Undoes polish() from the kept properties. Removing the filter does nothing for a widget that
// never got it, and an absent property is skipped, so widgets without a section can pass through
// here too.
void SkinStyle::unpolish(QWidget* widget)
{
    widget->removeEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget); area && sectionOf(widget) == Section::Edit)
        area->viewport()->setAutoFillBackground(true);
    if (const QVariant palette = widget->property(kUnskinnedPalette); palette.isValid()) {
        // A default QPalette has no roles set, so the widget inherits its colours again; a kept
        // false takes this way.
        widget->setPalette(palette.metaType() == QMetaType::fromType<QPalette>() ? palette.value<QPalette>()
                                                                                 : QPalette());
        // Setting an invalid QVariant removes the property, so a later skin keeps the palette of
        // its own time.
        widget->setProperty(kUnskinnedPalette, QVariant());
    }
    if (const QVariant font = widget->property(kUnskinnedFont); font.isValid()) {
        widget->setFont(font.value<QFont>());
        widget->setProperty(kUnskinnedFont, QVariant());
    }
    QProxyStyle::unpolish(widget);
}

bool SkinStyle::eventFilter(QObject* watched, QEvent* event)
{
    // Only a repaint is asked for, in which drawEditBox() picks the border for the new focus; the
    // event itself goes on.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto* widget = qobject_cast<QWidget*>(watched))
            widget->update();
    }
    return QProxyStyle::eventFilter(watched, event);
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const Section section = sectionOf(widget);
    switch (metric) {
    case PM_DefaultFrameWidth:
        if (section == Section::Edit)
            return m_look.edit.borderWidth;
        break;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        // boxSize is the inside, and the border is added on both sides: 11 gives 13.
        if (section == Section::CheckBox)
            return m_look.checkBox.boxSize + 2 * kBoxBorder;
        break;
    case PM_CheckBoxLabelSpacing:
        if (section == Section::CheckBox)
            return kCheckBoxSpacing;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect SkinStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    const Section section = sectionOf(widget);
    // The contents lie just inside the border that drawEditBox() paints: with a border of 2, a 100
    // by 20 box leaves 96 by 16.
    if ((element == SE_LineEditContents || element == SE_ShapedFrameContents) && section == Section::Edit) {
        const int border = m_look.edit.borderWidth;
        return option->rect.adjusted(border, border, -border, -border);
    }
    // The caption stands 5 pixels right of the box.
    if (element == SE_CheckBoxContents && section == Section::CheckBox) {
        const QRect box = subElementRect(SE_CheckBoxIndicator, option, widget);
        const int left = box.left() + box.width() + kCheckBoxSpacing;
        // QRect::right() is the last pixel inside, hence the + 1. With an option 100 wide at 0 and
        // a box 13 wide at 0, left is 18 and the caption is 82 wide.
        return QRect(left, option->rect.top(), option->rect.right() + 1 - left, option->rect.height());
    }
    // The status bar's texts stand 4 pixels in from either side, unframed.
    if (element == SE_ShapedFrameContents && section == Section::StatusText)
        return option->rect.adjusted(4, 0, -4, 0);
    return QProxyStyle::subElementRect(element, option, widget);
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    const Section section = sectionOf(widget);
    const bool hot = option->state & State_MouseOver;
    switch (element) {
    case PE_PanelLineEdit:
        if (section == Section::Edit) {
            drawEditBox(painter, option, m_look.edit);
            return;
        }
        break;
    case PE_FrameLineEdit:
        // PE_PanelLineEdit paints the border together with the face, so the platform's frame would
        // only cover it.
        if (section == Section::Edit)
            return; // part of the panel
        break;
    case PE_FrameFocusRect:
        if (section == Section::Button)
            return; // the border shows the focus
        break;
    case PE_IndicatorCheckBox:
        if (section == Section::CheckBox) {
            const SkinLook::CheckBox& box = m_look.checkBox;
            // A checked box differs by its fill alone; no tick is drawn.
            drawBox(painter, option->rect, kBoxBorder, kBoxRadius, rgb(option->state & State_On ? box.check : box.box),
                    rgb(hot ? box.hotBoxBorder : box.boxBorder));
            return;
        }
        break;
    case PE_Widget:
        // A dialog box is one colour, without the platform's panels.
        if (section == Section::Dialog) {
            painter->fillRect(option->rect, rgb(m_look.dialog.color));
            return;
        }
        break;
    case PE_PanelStatusBar:
        if (section == Section::StatusBar) {
            painter->fillRect(option->rect, rgb(m_look.statusBar.color));
            painter->fillRect(QRect(option->rect.topLeft(), QSize(option->rect.width(), 1)),
                              rgb(m_look.statusBar.border));
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    const Section section = sectionOf(widget);
    const bool hot = option->state & State_MouseOver;
    const bool pressed = option->state & State_Sunken;
    // Null where the option is of another type. drawLabel reads through it, so the cases that call
    // it test it first.
    const auto* buttonOption = qstyleoption_cast<const QStyleOptionButton*>(option);
    // The platform's label of a button or a check box, its text in the
    // skin's colour.
    const auto drawLabel = [&](QPalette::ColorRole role, const QColor& colour) {
        QStyleOptionButton label = *buttonOption;
        label.palette.setColor(role, colour);
        // Named with its class, the call goes to the platform's style; a plain drawControl() would
        // come back to the same case and recurse without end.
        QProxyStyle::drawControl(element, &label, painter, widget);
    };
    switch (element) {
    case CE_ShapedFrame:
        if (section == Section::Edit) {
            drawEditBox(painter, option, m_look.edit);
            return;
        }
        // TsStatusBar gives its panels a sunken frame, which is left out under a skin.
        if (section == Section::StatusText)
            return;
        break;
    case CE_PushButtonBevel:
        if (section == Section::Button) {
            const SkinLook::Button& button = m_look.button;
            const bool focused = option->state & State_HasFocus;
            // Pressed wins over hot for the face, focus over hot for the border. A focused
            // button's border grows by a pixel inwards, as the rectangle stays the same.
            const QColor face = rgb(pressed ? button.pressedColor : hot ? button.hotColor : button.color);
            const QColor line = rgb(focused ? button.focusBorder : hot ? button.hotBorder : button.border);
            drawBox(painter, option->rect, button.borderWidth + (focused ? 1 : 0), button.borderRadius, face, line);
            return;
        }
        break;
    case CE_PushButtonLabel:
        if (buttonOption && section == Section::Button) {
            drawLabel(QPalette::ButtonText, rgb(pressed ? m_look.button.pressedText : m_look.button.text));
            return;
        }
        break;
    case CE_CheckBox:
        // Drawn here, since the platform's style places the caption without
        // asking this style where.
        if (buttonOption && section == Section::CheckBox) {
            // The parts go through this style's own drawPrimitive() and drawControl(), which give
            // them the skin's colours. The rectangles are worked out from option, since part.rect
            // no longer covers the whole check box once the first is set.
            QStyleOptionButton part = *buttonOption;
            part.rect = subElementRect(SE_CheckBoxIndicator, option, widget);
            drawPrimitive(PE_IndicatorCheckBox, &part, painter, widget);
            part.rect = subElementRect(SE_CheckBoxContents, option, widget);
            drawControl(CE_CheckBoxLabel, &part, painter, widget);
            if (option->state & State_HasFocus) {
                QStyleOptionFocusRect focus;
                focus.QStyleOption::operator=(*option);
                focus.rect = subElementRect(SE_CheckBoxFocusRect, option, widget);
                // The section here is CheckBox, not Button, so this reaches the platform's focus
                // frame.
                drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
            }
            return;
        }
        break;
    case CE_CheckBoxLabel:
        if (buttonOption && section == Section::CheckBox) {
            drawLabel(QPalette::WindowText, rgb(hot ? m_look.checkBox.hotText : m_look.checkBox.text));
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Makes the base style anew by name, since the present instance belongs to the SkinStyle and goes
// with it. setStyle() unpolishes the widgets with the old style first, which puts their kept
// palettes and fonts back. Without a skin it does nothing.
void removeSkinStyle()
{
    if (auto* skinned = qobject_cast<SkinStyle*>(QApplication::style()))
        QApplication::setStyle(QStyleFactory::create(skinned->baseStyle()->name()));
}

} // namespace kestrival::skin
