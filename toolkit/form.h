// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <QWidget>

namespace kestrival::toolkit {

// The base of the program's windows. What assistive technology sees of a
// form is its controls, less the labels that name no control: a label that
// is no control's buddy says nothing of its own.
class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);
};

// Gives forms the accessible view above, and keeps status bars' size grips,
// which have neither name nor role, out of the accessible tree.
// Application::initialize() installs it.
void installAccessibleViews();

// Installs an accessible factory, once however often it is asked to.
void installAccessibleFactory(QAccessible::InterfaceFactory factory);

} // namespace kestrival::toolkit
