// SPDX-License-Identifier: MIT
#include "skin/ts_edit_accessible.h"

#include "skin/skinned_controls.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace kestrival::skin {

namespace {

// Qt's own view of a QLineEdit reads and writes QLineEdit's text, cursor
// and selection, which are the window's; this one does the same to the
// whole text, call for call: setting, inserting, deleting or replacing text
// sets the whole text anew, as QLineEdit::setText() does there.
class AccessibleEdit : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface
{
public:
    explicit AccessibleEdit(TsEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return shown() ? edit()->wholeText() : edit()->displayText();
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        edit()->setWholeText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        state.passwordEdit = !shown();
        return state;
    }

    // The text interface.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const auto [start, end] = edit()->wholeSelection();
        if (selectionIndex == 0 && start != end) {
            *startOffset = int(start);
            *endOffset = int(end);
        }
    }

    int selectionCount() const override
    {
        const auto [start, end] = edit()->wholeSelection();
        return start != end ? 1 : 0;
    }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->setWholeCursorPosition(edit()->wholeCursorPosition());
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            edit()->setWholeSelection(startOffset, endOffset - startOffset);
    }

    int cursorPosition() const override { return int(edit()->wholeCursorPosition()); }
    void setCursorPosition(int position) override { edit()->setWholeCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        if (!shown() || startOffset > endOffset)
            return {};
        return edit()->wholeText().mid(startOffset, endOffset - startOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override
    {
        if (!shown())
            return none(startOffset, endOffset);
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override
    {
        if (!shown())
            return none(startOffset, endOffset);
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override
    {
        if (!shown())
            return none(startOffset, endOffset);
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    }

    int characterCount() const override { return int(edit()->wholeSize()); }

    QRect characterRect(int offset) const override
    {
        const QRect local = edit()->wholeCharacterRect(offset);
        return local.isNull() ? local : QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        return int(edit()->wholePositionAt(edit()->mapFromGlobal(point)));
    }

    void scrollToSubstring(int startIndex, int endIndex) override { edit()->showWholeRange(startIndex, endIndex); }

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // The editable text interface.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }

    // Out of the text's range, QString's own rules decide.
    void insertText(int offset, const QString& text) override
    {
        if (offset >= 0 && offset <= characterCount())
            edit()->replaceWholeText(offset, offset, text);
        else
            edit()->setWholeText(edit()->wholeText().insert(offset, text));
    }

    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (startOffset >= 0 && startOffset <= endOffset && endOffset <= characterCount())
            edit()->replaceWholeText(startOffset, endOffset, text);
        else
            edit()->setWholeText(edit()->wholeText().replace(startOffset, endOffset - startOffset, text));
    }

private:
    TsEdit* edit() const { return static_cast<TsEdit*>(widget()); }
    // Only a plainly shown text is read out.
    bool shown() const { return edit()->echoMode() == QLineEdit::Normal; }

    static QString none(int* startOffset, int* endOffset)
    {
        *startOffset = *endOffset = -1;
        return {};
    }
};

QAccessibleInterface* accessibleEdit(const QString& className, QObject* object)
{
    if (className == QLatin1String(TsEdit::staticMetaObject.className()) && object && object->isWidgetType())
        return new AccessibleEdit(static_cast<TsEdit*>(object));
    return nullptr;
}

} // namespace

void installAccessibleEdit()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleEdit);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace kestrival::skin
