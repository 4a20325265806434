// SPDX-License-Identifier: MIT
#pragma once

#include "skin_format/skin_options.h"

#include <QProxyStyle>

namespace kestrival::skin {

// The application's style while a skin is loaded: the platform's own style,
// with the skin's colours, borders and fonts on the program's controls and
// its dialog boxes. Each control takes the section of its class (a field or
// list EDIT, the button BUTTON, ...); a dialog box's buttons take BUTTON and
// its texts DIALOG. Everything else keeps the platform's look.
//
// The look comes from palettes set as each control is polished, and from the
// few parts drawn here: borders, button faces and check boxes.
class SkinStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit SkinStyle(const SkinLook& look);

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

protected:
    // A list's border follows the focus, which a frame does not repaint for.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SkinLook m_look;
};

// The application's style again without the skin, where it has one.
void removeSkinStyle();

} // namespace kestrival::skin
