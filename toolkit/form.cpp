// SPDX-License-Identifier: MIT
#include "toolkit/form.h"

#include "toolkit/error_display.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QSizeGrip>
#include <QStatusBar>

namespace kestrival::toolkit {

// Narrows what assistive technology finds among a widget's children. Once installAccessibleViews()
// has registered accessibleView(), Qt calls it with an object's class name and then its base
// classes' names, so a class derived from TForm gets the form's view too. Forms and status bars
// share one view class and differ in role and in the test that picks their children; message boxes
// get the view made by accessibleErrorBox().
TForm::TForm(QWidget* parent)
    : QWidget(parent)
{ }

namespace {

// A widget whose accessible children are those of its child widgets that
// the given test keeps. Hidden ones stay, with the invisible state, so that
// showing one changes no list of children.
class SelectedChildren : public QAccessibleWidget
{
public:
    using Keeps = bool (*)(const QWidget*);

    SelectedChildren(QWidget* widget, QAccessible::Role role, Keeps keeps)
        : QAccessibleWidget(widget, role)
        , m_keeps(keeps)
    { }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> kept = children();
        return index >= 0 && index < kept.size() ? QAccessible::queryAccessibleInterface(kept[index]) : nullptr;
    }

    // A child that the test drops gives -1, as null does, so this agrees with childCount() and
    // child().
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(children().indexOf(child->object())) : -1;
    }

private:
    // Built afresh on every call, so controls added or removed later need no update here. Child
    // windows, such as a dialog the form owns, are left out.
    QList<QWidget*> children() const
    {
        QList<QWidget*> kept;
        for (QWidget* child : widget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && m_keeps(child))
                kept.append(child);
        }
        return kept;
    }

    Keeps m_keeps;
};

// True also for whatever is not a label; only a label without a buddy fails.
bool namesAControl(const QWidget* control)
{
    const auto* label = qobject_cast<const QLabel*>(control);
    return !label || label->buddy();
}

bool isNoSizeGrip(const QWidget* control) { return !qobject_cast<const QSizeGrip*>(control); }

QAccessibleInterface* accessibleView(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String(TForm::staticMetaObject.className()))
        return new SelectedChildren(widget, QAccessible::Window, namesAControl);
    if (className == QLatin1String(QStatusBar::staticMetaObject.className()))
        return new SelectedChildren(widget, QAccessible::StatusBar, isNoSizeGrip);
    if (className == QLatin1String(QMessageBox::staticMetaObject.className()))
        return accessibleErrorBox(widget);
    // Null leaves the object to Qt's other factories and base class names.
    return nullptr;
}

} // namespace

void installAccessibleViews() { installAccessibleFactory(accessibleView); }

void installAccessibleFactory(QAccessible::InterfaceFactory factory)
{
    static QList<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    installed.append(factory);
    QAccessible::installFactory(factory);
}

} // namespace kestrival::toolkit
