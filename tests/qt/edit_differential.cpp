// SPDX-License-Identifier: MIT
// The skinned edit against a plain QLineEdit, side by side: random sequences
// of what a user and assistive technology do to a field (keys with and
// without Shift, Ctrl and AltGr, typing, the clipboards, undo and redo,
// setting the whole text, focus changes, input methods, the context menu,
// clicks, drops, and the accessible calls), over texts shorter and much
// longer than the edit's window, compared after every step: the text, the
// cursor, the selection, the clipboard and (where the platform has one) the
// primary selection; where assistive technology listens, also what each
// field's accessibility events have told it of the text and the cursor. A
// divergence prints its seed and a shortest sequence that still shows it.
//
// Usage: kestrival_edit_differential [--seeds FIRST-LAST] [--steps N]
//                                    [--seconds S] [--without KIND,...]
//                                    [--strict]
// Runs each seed's sequence of N steps (default 200); with --seconds, goes
// on to further seeds until the time is spent; --without leaves out steps of
// the kinds named (text, key, clipboard, focus, input, menu, click, double,
// drop, dragover, accessible, typing); --strict counts the differences that are
// right (kRightDifferences) too; -o FILE,txt writes the report to FILE, as a Qt test does.
// Exits 1 on a divergence.
#include "skin/skinned_controls.h"
#include "tests/support/edit_events.h"
#include "tests/support/line_edit_calls.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <optional>
#include <random>

using kestrival::skin::TsEdit;
using kestrival::tests::chooseFromMenu;
using kestrival::tests::compose;
using kestrival::tests::dragText;
using kestrival::tests::kLineEditCallNames;
using kestrival::tests::LineEditCall;
using kestrival::tests::lineEditCall;
using kestrival::tests::sendKey;

namespace {

// One step, with everything it needs, so that a sequence replays exactly.
struct Step
{
    enum Kind {
        SetText, // setText()/setWholeText() with text
        Key, // key with modifiers, and the text it types
        Clipboard, // the clipboard set to text
        Focus, // Tab away to the button and back: by Shift+Tab (b 0), by
               // setFocus() (b 1), or by a click at position a (b 2)
        InputMethod, // an input method's event, b of which: text composed and
                     // committed (0), composed and left so (1), an empty
                     // event as at a reset (2), a selection from a past the
                     // cursor over c, nothing composed (3), text committed
                     // over c characters from a past the cursor (4)
        Menu, // the context menu's action named text
        Click, // a click on the character at position a (or the field's
               // left edge at -1, its right edge at -2), button b,
               // with modifiers
        DoubleClick, // a double click on the character at position a
        Drop, // text dropped onto the character at position a
        DragOver, // text dragged over the field and away, not dropped
        Accessible, // an accessible call: a is which, b and c its offsets
        Typing, // key presses typing text b times, after Home (a 0) or End (a 1)
        Call, // the line edit's call a (LineEditCall) on the field, with
              // text, b and c its arguments
    };
    Kind kind = SetText;
    QString text;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    qsizetype a = 0;
    qsizetype b = 0;
    qsizetype c = 0;
};

// The kinds of step by name, as --without takes them.
const QStringList kKindNames{QStringLiteral("text"),     QStringLiteral("key"),        QStringLiteral("clipboard"),
                             QStringLiteral("focus"),    QStringLiteral("input"),      QStringLiteral("menu"),
                             QStringLiteral("click"),    QStringLiteral("double"),     QStringLiteral("drop"),
                             QStringLiteral("dragover"), QStringLiteral("accessible"), QStringLiteral("typing"),
                             QStringLiteral("call")};

// The calls that write come first; those after read a unit of the text
// around offset b, by boundary c, or the selection.
enum AccessibleCall {
    SetValue,
    Insert,
    Delete,
    Replace,
    SetSelection,
    SetCursor,
    AddSelection,
    RemoveSelection,
    ScrollTo,
    TextAt,
    TextBefore,
    TextAfter,
    Selections,
    AccessibleCalls
};

// A text as a line: long runs of one character shortened to "7×1025", and
// characters outside printable ASCII as \u escapes.
QString spelled(const QString& text)
{
    const auto characterAt
        = [&text](qsizetype i) { return text.sliced(i, text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1); };
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        const QString c = characterAt(i);
        qsizetype run = 1;
        while (i + run * c.size() < text.size() && characterAt(i + run * c.size()) == c)
            ++run;
        QString shown;
        for (const QChar unit : c)
            shown += unit.unicode() < 0x20 || unit.unicode() >= 0x7F
                ? QStringLiteral("\\u%1").arg(int(unit.unicode()), 4, 16, QLatin1Char('0'))
                : QString(unit);
        out += run > 4 ? QStringLiteral("%1×%2").arg(shown).arg(run) : shown.repeated(run);
        i += run * c.size();
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString describe(const Step& step)
{
    switch (step.kind) {
    case Step::SetText:
        return QStringLiteral("set text ") + spelled(step.text);
    case Step::Key: {
        const int code = step.key == Qt::Key_unknown ? 0 : step.key;
        const QKeySequence key(QKeyCombination::fromCombined(static_cast<int>(step.modifiers.toInt()) | code));
        return QStringLiteral("key ") + key.toString(QKeySequence::PortableText)
            + (step.text.isEmpty() ? QString() : QStringLiteral(" typing ") + spelled(step.text));
    }
    case Step::Clipboard:
        return QStringLiteral("clipboard ") + spelled(step.text);
    case Step::Focus: {
        const char* const back[] = {"by Shift+Tab", "by setFocus()", "by a click at character"};
        return QStringLiteral("Tab away and back %1").arg(QLatin1String(back[step.b]))
            + (step.b == 2 ? QStringLiteral(" %1").arg(step.a) : QString());
    }
    case Step::InputMethod:
        switch (step.b) {
        case 0:
            return QStringLiteral("input method commits ") + spelled(step.text);
        case 1:
            return QStringLiteral("input method composes ") + spelled(step.text);
        case 2:
            return QStringLiteral("input method resets");
        case 3:
            return QStringLiteral("input method selects %1 from %2 past the cursor").arg(step.c).arg(step.a);
        default:
            return QStringLiteral("input method commits %1 over %2 from %3 past the cursor")
                .arg(spelled(step.text))
                .arg(step.c)
                .arg(step.a);
        }
    case Step::Menu:
        return QStringLiteral("context menu ") + step.text;
    case Step::Click:
        return QStringLiteral("click %1%2 at %3")
            .arg(step.b)
            .arg(step.modifiers & Qt::ShiftModifier ? QStringLiteral(" with Shift") : QString())
            .arg(step.a == -1       ? QStringLiteral("the left edge")
                     : step.a == -2 ? QStringLiteral("the right edge")
                                    : QStringLiteral("character %1").arg(step.a));
    case Step::DoubleClick:
        return QStringLiteral("double click at character %1").arg(step.a);
    case Step::Drop:
        return QStringLiteral("drop %1 at character %2").arg(spelled(step.text)).arg(step.a);
    case Step::DragOver:
        return QStringLiteral("drag %1 over character %2 and away").arg(spelled(step.text)).arg(step.a);
    case Step::Accessible: {
        static const char* const names[]
            = {"setText",           "insertText",      "deleteText",      "replaceText",       "setSelection",
               "setCursorPosition", "addSelection",    "removeSelection", "scrollToSubstring", "textAtOffset",
               "textBeforeOffset",  "textAfterOffset", "selection"};
        return QStringLiteral("accessible %1(%2, %3) %4")
            .arg(QLatin1String(names[step.a]))
            .arg(step.b)
            .arg(step.c)
            .arg(step.text.isEmpty() ? QString() : spelled(step.text));
    }
    case Step::Call:
        return QStringLiteral("%1(%2, %3) %4")
            .arg(QLatin1String(kLineEditCallNames[step.a]))
            .arg(step.b)
            .arg(step.c)
            .arg(spelled(step.text));
    case Step::Typing:
        return QStringLiteral("%1, then type %2 %3 times")
            .arg(QLatin1String(step.a == 0 ? "Home" : "End"), spelled(step.text))
            .arg(step.b);
    }
    return {};
}

// What a field is in after a step.
struct State
{
    QString text;
    qsizetype cursor = 0;
    qsizetype selectionStart = 0;
    qsizetype selectionEnd = 0;
    QString clipboard;
    QString selection;
    // What the latest reading call answered.
    QString answer;
    // Where assistive technology listens: what its events have told it
    // that is not so, or nothing.
    QString misheard;
    // Whether an input method may still show what it composes, as far as
    // the steps tell: from a step that composed something to one that ends
    // it (another of the input method's, a move, a click).
    bool composing = false;

    bool operator==(const State&) const = default;
};

// What assistive technology has been told of each field: its text, rebuilt
// from the events of each change, and where the cursor is.
struct Heard
{
    QString text;
    qsizetype cursor = 0;
};

QHash<const QObject*, Heard>& heard()
{
    static QHash<const QObject*, Heard> told;
    return told;
}

void listen(QAccessibleEvent* event)
{
    Heard& field = heard()[event->object()];
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        field.text.insert(inserted->changePosition(), inserted->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        field.text.remove(removed->changePosition(), removed->textRemoved().size());
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        field.text.replace(updated->changePosition(), updated->textRemoved().size(), updated->textInserted());
        break;
    }
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
        field.cursor = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
    default:
        break;
    }
}

QString describe(const State& state)
{
    return QStringLiteral("text %1 (%2), cursor %3, selection [%4, %5), clipboard %6, primary %7, answer %8%9")
        .arg(spelled(state.text))
        .arg(state.text.size())
        .arg(state.cursor)
        .arg(state.selectionStart)
        .arg(state.selectionEnd)
        .arg(spelled(state.clipboard), spelled(state.selection), spelled(state.answer),
             state.misheard.isEmpty() ? QString() : QStringLiteral(", misheard: ") + state.misheard);
}

// A field in a window of its own, beside a button to Tab to.
class Field
{
public:
    explicit Field(QLineEdit* edit)
        : m_edit(edit)
    {
        auto* layout = new QVBoxLayout(&m_window);
        layout->addWidget(edit);
        layout->addWidget(new QPushButton(QStringLiteral("Button"), &m_window));
        edit->setFixedSize(121, 21);
        edit->setMaxLength(std::numeric_limits<int>::max());
        heard().remove(edit);
        m_window.show();
        (void)QTest::qWaitForWindowExposed(&m_window);
    }

    virtual ~Field() = default;
    QLineEdit* edit() const { return m_edit; }

    virtual QString text() const { return m_edit->text(); }
    virtual void setText(const QString& text) { m_edit->setText(text); }
    virtual qsizetype cursor() const { return m_edit->cursorPosition(); }
    virtual std::pair<qsizetype, qsizetype> selection() const
    {
        if (!m_edit->hasSelectedText())
            return {cursor(), cursor()};
        return {m_edit->selectionStart(), m_edit->selectionEnd()};
    }

    void activate()
    {
        m_window.activateWindow();
        if (!QTest::qWaitForWindowActive(&m_window))
            qWarning("the differential's window did not become active");
        if (!m_edit->hasFocus() && !m_window.focusWidget())
            m_edit->setFocus();
    }

    State state() const
    {
        const auto [start, end] = selection();
        QClipboard* clipboard = QGuiApplication::clipboard();
        return {text(),
                cursor(),
                start,
                end,
                clipboard->text(),
                clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString(),
                m_answer,
                misheard(),
                m_composing};
    }

    // What the step does to what an input method composes: the line edit
    // ends it where it moves its cursor, by a key, a call, or Home or End
    // before typing. A click may, but not where it lands on what is
    // composed, nor where it finds no place to land, which the layout of
    // what is composed moves; so a click is taken to end nothing.
    void noteComposition(const Step& step)
    {
        if (step.kind == Step::InputMethod)
            m_composing = step.b == 1 && !step.text.isEmpty();
        else if ((step.kind == Step::Key && keyMoves(step)) || (step.kind == Step::Call && callMoves(step))
                 || step.kind == Step::Typing)
            m_composing = false;
    }

    static bool callMoves(const Step& step)
    {
        return step.a >= LineEditCall::SelectAll && step.a <= LineEditCall::SetSelectionCall
            && step.a != LineEditCall::Deselect;
    }

    static bool keyMoves(const Step& step)
    {
        const QKeyEvent key(QEvent::KeyPress, step.key, step.modifiers, step.text);
        const QKeySequence::StandardKey moves[]
            = {QKeySequence::SelectAll,          QKeySequence::DeleteEndOfLine,    QKeySequence::MoveToStartOfLine,
               QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfLine,    QKeySequence::MoveToEndOfBlock,
               QKeySequence::SelectStartOfLine,  QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfLine,
               QKeySequence::SelectEndOfBlock,   QKeySequence::MoveToNextChar,     QKeySequence::SelectNextChar,
               QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, QKeySequence::MoveToNextWord,
               QKeySequence::MoveToPreviousWord, QKeySequence::SelectNextWord,     QKeySequence::SelectPreviousWord,
               QKeySequence::DeleteEndOfWord,    QKeySequence::DeleteStartOfWord,  QKeySequence::DeleteCompleteLine};
        return std::any_of(std::begin(moves), std::end(moves),
                           [&](QKeySequence::StandardKey move) { return key.matches(move); })
            || (step.key == Qt::Key_Backspace && step.modifiers & Qt::ControlModifier);
    }

    // Nothing composed is left: the input method resets.
    void endComposition()
    {
        QInputMethodEvent reset;
        QCoreApplication::sendEvent(m_edit, &reset);
        m_composing = false;
    }

    // The text and the cursor as assistive technology heard of them, where
    // that is not what they are; the line edit's cursor is left out, as it
    // tells of a cursor inside a selection by the selection alone.
    QString misheard() const
    {
        if (!QAccessible::isActive())
            return {};
        const Heard told = heard().value(m_edit);
        const bool cursorTold = told.cursor == cursor() || !checksHeardCursor();
        if (told.text == text() && cursorTold)
            return {};
        return QStringLiteral("text %1 (%2), cursor %3").arg(spelled(told.text)).arg(told.text.size()).arg(told.cursor);
    }
    // What assistive technology heard is taken to be so again.
    void hearAgain() { heard()[m_edit] = {text(), cursor()}; }
    virtual bool checksHeardCursor() const { return false; }

    void setAnswer(const QString& answer) { m_answer = answer; }

    virtual qsizetype positionAt(const QPoint& point) const { return m_edit->cursorPositionAt(point); }
    virtual QString call(const Step& step)
    {
        return lineEditCall(m_edit, LineEditCall(step.a), step.text, step.b, step.c);
    }

    // The positions at the field's left and right edges: what it shows.
    std::pair<qsizetype, qsizetype> shownRange() const
    {
        m_edit->repaint();
        const int y = m_edit->height() / 2;
        return {positionAt(QPoint(0, y)), positionAt(QPoint(m_edit->width() - 1, y))};
    }

    // A point that a click puts the cursor at position from, the middle of
    // the first run of those that do; none where position does not show.
    // The position mostly grows with x, but not everywhere: a pixel on a
    // zero-width joiner maps to the end of the run of one script, so each
    // pixel across is asked.
    std::optional<QPoint> pointAt(qsizetype position) const
    {
        const int y = m_edit->height() / 2;
        int first = -1;
        int end = -1;
        for (int x = 0; x < m_edit->width() && end < 0; ++x) {
            const bool there = positionAt(QPoint(x, y)) == position;
            if (there && first < 0)
                first = x;
            else if (!there && first >= 0)
                end = x;
        }
        if (first < 0)
            return std::nullopt;
        if (end < 0)
            end = m_edit->width();
        return QPoint((first + end - 1) / 2, y);
    }

    // Where a click lands for a step: its character's point, or an edge.
    std::optional<QPoint> clickPoint(qsizetype position) const
    {
        const int y = m_edit->height() / 2;
        if (position == -1)
            return QPoint(0, y);
        if (position == -2)
            return QPoint(m_edit->width() - 1, y);
        return pointAt(position);
    }

private:
    QWidget m_window;
    QLineEdit* m_edit;
    QString m_answer;
    bool m_composing = false;
};

class SkinnedField : public Field
{
public:
    SkinnedField()
        : Field(new TsEdit(nullptr))
    { }

    TsEdit* skinned() const { return static_cast<TsEdit*>(edit()); }
    QString text() const override { return skinned()->wholeText(); }
    void setText(const QString& text) override { skinned()->setWholeText(text); }
    qsizetype cursor() const override { return skinned()->wholeCursorPosition(); }
    std::pair<qsizetype, qsizetype> selection() const override { return skinned()->wholeSelection(); }
    qsizetype positionAt(const QPoint& point) const override { return skinned()->wholePositionAt(point); }
    QString call(const Step& step) override
    {
        return lineEditCall(skinned(), LineEditCall(step.a), step.text, step.b, step.c);
    }
    bool checksHeardCursor() const override { return true; }
};

// Whether Qt's rule for the unit at an offset, which a line edit follows,
// looks for ever there: for a word or a sentence, at the text's start or its
// end (as -1 and -2 may name them). The field answers by the rule mended.
bool ruleSpins(const Field& field, const Step& step)
{
    const qsizetype size = field.text().size();
    const qsizetype offset = step.b == -1 ? size : step.b == -2 ? field.cursor() : step.b;
    return step.a == TextAt && step.c % 3 != 0 && (offset == 0 || offset == size);
}

// Reads a unit of the text: its text and its bounds.
QString unitAnswer(QAccessibleTextInterface* text, const Step& step)
{
    const auto boundary = QAccessible::TextBoundaryType(step.c % 3);
    int start = 0;
    int end = 0;
    QString unit;
    if (step.a == TextAt)
        unit = text->textAtOffset(int(step.b), boundary, &start, &end);
    else if (step.a == TextBefore)
        unit = text->textBeforeOffset(int(step.b), boundary, &start, &end);
    else
        unit = text->textAfterOffset(int(step.b), boundary, &start, &end);
    return QStringLiteral("%1 [%2, %3)").arg(unit).arg(start).arg(end);
}

void accessibleCall(Field& field, const Step& step)
{
    QLineEdit* edit = field.edit();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(edit);
    QAccessibleTextInterface* text = view->textInterface();
    QAccessibleEditableTextInterface* editable = view->editableTextInterface();
    // Offsets from before the text's start to past its end, as a client
    // may name them.
    const int from = int(step.b);
    const int to = int(step.c);
    if (step.a == Selections) {
        int start = 0;
        int end = 0;
        text->selection(0, &start, &end);
        field.setAnswer(QStringLiteral("%1 selection [%2, %3)").arg(text->selectionCount()).arg(start).arg(end));
        return;
    }
    if (step.a >= TextAt) {
        if (qobject_cast<TsEdit*>(edit) || !ruleSpins(field, step)) {
            field.setAnswer(unitAnswer(text, step));
            return;
        }
        // As the field answers, by the rule with its endless search mended.
        const QString whole = field.text();
        TsEdit reference(nullptr);
        reference.setWholeText(whole);
        reference.setWholeCursorPosition(field.cursor());
        field.setAnswer(unitAnswer(QAccessible::queryAccessibleInterface(&reference)->textInterface(), step));
        return;
    }
    switch (AccessibleCall(step.a)) {
    case SetValue:
        view->setText(QAccessible::Value, step.text);
        break;
    case Insert:
        editable->insertText(from, step.text);
        break;
    case Delete:
        editable->deleteText(from, to);
        break;
    case Replace:
        editable->replaceText(from, to, step.text);
        break;
    case SetSelection:
        text->setSelection(0, from, to);
        break;
    case SetCursor:
        text->setCursorPosition(from);
        break;
    case AddSelection:
        text->addSelection(from, to);
        break;
    case RemoveSelection:
        text->removeSelection(0);
        break;
    case ScrollTo:
        text->scrollToSubstring(from, to);
        break;
    case TextAt:
    case TextBefore:
    case TextAfter:
    case Selections:
    case AccessibleCalls:
        break;
    }
}

// Where a commit's replacement starts, from the cursor, in a text of size
// with the cursor at cursor once what was selected has gone: at the text's
// end at the latest. The line edit pads its text with blanks up to a start
// beyond, which is its fault.
qsizetype replacementFrom(const Step& step, qsizetype cursor, qsizetype size)
{
    return std::min(step.a, size - cursor);
}

// Sends an input method's event of the step: positions are counted from
// the cursor that each field tells the input method of.
void inputMethodEvent(const Field& field, const Step& step)
{
    QLineEdit* edit = field.edit();
    if (step.b == 0) {
        compose(edit, step.text);
        return;
    }
    QList<QInputMethodEvent::Attribute> attributes;
    if (step.b == 3) {
        const int cursor = edit->inputMethodQuery(Qt::ImCursorPosition).toInt();
        attributes.append({QInputMethodEvent::Selection, cursor + int(step.a), int(step.c), {}});
    }
    QInputMethodEvent event(step.b == 1 ? step.text : QString(), attributes);
    // A replacement starts at the text's end at the latest: the line edit
    // pads its text with blanks up to a start beyond, which is its fault.
    if (step.b == 4) {
        const auto [from, to] = field.selection();
        event.setCommitString(step.text, int(replacementFrom(step, from, field.text().size() - (to - from))),
                              int(step.c));
    }
    QCoreApplication::sendEvent(edit, &event);
}

// Does a step to one field. The text positions a mouse step names are found
// in that field; a step whose character does not show there does nothing.
void apply(Field& field, const Step& step)
{
    field.activate();
    QLineEdit* edit = field.edit();
    // The line edit places its text, and so what shows, when it paints.
    edit->repaint();
    switch (step.kind) {
    case Step::SetText:
        field.setText(step.text);
        break;
    case Step::Key:
        sendKey(edit, step.key, step.modifiers, step.text);
        break;
    case Step::Clipboard:
        QGuiApplication::clipboard()->setText(step.text);
        break;
    case Step::Focus:
        // Away from the field, where it has the focus (a click back that
        // landed nowhere left it elsewhere): a Tab from elsewhere would
        // bring it back, which changes what shows before the click.
        if (edit->hasFocus())
            sendKey(edit, Qt::Key_Tab, Qt::NoModifier, {});
        if (step.b == 0) {
            sendKey(QApplication::focusWidget() ? QApplication::focusWidget() : edit, Qt::Key_Backtab,
                    Qt::ShiftModifier, {});
        } else if (step.b == 1) {
            edit->setFocus();
        } else if (const auto at = field.pointAt(step.a)) {
            QTest::mouseClick(edit, Qt::LeftButton, {}, *at);
        }
        break;
    case Step::InputMethod:
        inputMethodEvent(field, step);
        break;
    case Step::Menu:
        chooseFromMenu(edit, step.text);
        break;
    case Step::Click:
        if (const auto at = field.clickPoint(step.a))
            QTest::mouseClick(edit, Qt::MouseButton(step.b), step.modifiers, *at);
        break;
    case Step::DoubleClick:
        if (const auto at = field.pointAt(step.a))
            QTest::mouseDClick(edit, Qt::LeftButton, {}, *at);
        break;
    case Step::Drop:
        if (const auto at = field.pointAt(step.a))
            dragText(edit, step.text, *at, true);
        break;
    case Step::DragOver:
        if (const auto at = field.pointAt(step.a))
            dragText(edit, step.text, *at, false);
        break;
    case Step::Accessible:
        accessibleCall(field, step);
        break;
    case Step::Call:
        field.setAnswer(field.call(step));
        break;
    case Step::Typing: {
        // Home or End ends what is composed.
        sendKey(edit, step.a == 0 ? Qt::Key_Home : Qt::Key_End, Qt::NoModifier, {});
        const QChar first = step.text.front();
        const int key
            = first.isLetterOrNumber() && first.unicode() < 0x80 ? first.toUpper().unicode() : int(Qt::Key_unknown);
        for (qsizetype i = 0; i < step.b; ++i)
            sendKey(edit, key, Qt::NoModifier, step.text);
        break;
    }
    }
    field.noteComposition(step);
    edit->repaint();
}

// The characters texts are made of: digits, letters, blanks, punctuation,
// Cyrillic, a surrogate pair, a joiner, a combining mark, a soft hyphen and
// a private-use character.
const QStringList kCharacters{QStringLiteral("0"),      QStringLiteral("7"),      QStringLiteral("a"),
                              QStringLiteral("Z"),      QStringLiteral(" "),      QStringLiteral("."),
                              QStringLiteral("-"),      QStringLiteral("ж"),      QStringLiteral("\U0001F600"),
                              QStringLiteral("\u200D"), QStringLiteral("\u0301"), QStringLiteral("\u00AD"),
                              QStringLiteral("\uE000")};

class Generator
{
public:
    explicit Generator(quint64 seed)
        : m_random(seed)
    { }

    qsizetype below(qsizetype n) { return std::uniform_int_distribution<qsizetype>(0, n - 1)(m_random); }
    bool chance(int percent) { return below(100) < percent; }

    QString character() { return kCharacters[below(kCharacters.size())]; }

    // Mostly short, often longer than the window, now and then much longer.
    QString text()
    {
        const qsizetype size = chance(55) ? below(12) : chance(80) ? 900 + below(2400) : 20'000 + below(20'000);
        QString out;
        // Long texts are runs of a few characters, as pasted numbers are.
        while (out.size() < size) {
            const QString c = character();
            const qsizetype run = chance(70) ? 1 : 1 + below(size);
            out += c.repeated(std::min(run, size - out.size() + 1));
        }
        return out;
    }

    // Steps of the kinds left out are drawn again.
    // An undo by Ctrl+Z is followed now and then by a redo at once, which
    // else an edit between most often makes nothing to redo.
    Step step(qsizetype size, const QList<Step::Kind>& leftOut)
    {
        if (m_redo) {
            m_redo = false;
            Step redo;
            redo.kind = Step::Key;
            redo.key = Qt::Key_Z;
            redo.modifiers = Qt::ControlModifier | Qt::ShiftModifier;
            return redo;
        }
        for (;;) {
            Step drawn = anyStep(size);
            if (leftOut.contains(drawn.kind))
                continue;
            m_redo = drawn.kind == Step::Key && drawn.key == Qt::Key_Z && drawn.modifiers == Qt::ControlModifier
                && chance(50);
            return drawn;
        }
    }

    Step anyStep(qsizetype size)
    {
        Step step;
        const qsizetype roll = below(100);
        const auto position = [&] { return below(size + 2); };
        if (roll < 6) {
            step.kind = Step::SetText;
            step.text = text();
        } else if (roll < 46) {
            step.kind = Step::Key;
            const int keys[] = {Qt::Key_Left,   Qt::Key_Right, Qt::Key_Home,      Qt::Key_End,  Qt::Key_Backspace,
                                Qt::Key_Delete, Qt::Key_A,     Qt::Key_C,         Qt::Key_X,    Qt::Key_V,
                                Qt::Key_Z,      Qt::Key_Y,     Qt::Key_K,         Qt::Key_U,    Qt::Key_Insert,
                                Qt::Key_Up,     Qt::Key_Down,  Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Right};
            step.key = keys[below(std::size(keys))];
            const Qt::KeyboardModifiers modifiers[]
                = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::ControlModifier | Qt::ShiftModifier};
            step.modifiers = modifiers[below(std::size(modifiers))];
        } else if (roll < 62) {
            step.kind = Step::Key;
            step.text = character();
            const QChar first = step.text.front();
            step.key
                = first.isLetterOrNumber() && first.unicode() < 0x80 ? first.toUpper().unicode() : int(Qt::Key_unknown);
            const Qt::KeyboardModifiers modifiers[]
                = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier};
            step.modifiers = modifiers[below(std::size(modifiers))];
        } else if (roll < 66) {
            step.kind = Step::Clipboard;
            step.text = text();
        } else if (roll < 69) {
            step.kind = Step::Focus;
            step.b = below(3);
            step.a = position();
        } else if (roll < 74) {
            step.kind = Step::InputMethod;
            step.text = character();
            step.b = below(5);
            // Mostly near the cursor; else anywhere from before the text's
            // start to past its end.
            step.a = chance(70) ? below(11) - 5 : below(2 * size + 5) - size - 2;
            step.c = chance(80) ? below(4) : below(size + 3);
        } else if (roll < 78) {
            step.kind = Step::Menu;
            const char* const captions[] = {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
            step.text = QString::fromLatin1(captions[below(std::size(captions))]);
        } else if (roll < 83) {
            step.kind = Step::Click;
            step.a = position();
            const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
            step.b = buttons[below(std::size(buttons))];
            // Now and then at an edge, and with Shift.
            if (chance(20))
                step.a = -1 - below(2);
            if (chance(30))
                step.modifiers = Qt::ShiftModifier;
        } else if (roll < 86) {
            step.kind = Step::DoubleClick;
            step.a = position();
        } else if (roll < 88) {
            step.kind = Step::Drop;
            step.a = position();
            step.text = chance(50) ? character() : text();
        } else if (roll < 90) {
            step.kind = Step::DragOver;
            step.a = position();
            step.text = character();
        } else if (roll < 97) {
            step.kind = Step::Accessible;
            step.a = below(AccessibleCalls);
            // Mostly a range within the text; else any offsets from below
            // its start to past its end, -1 and -2 among them.
            if (chance(70)) {
                step.b = std::min(position(), size);
                step.c = std::clamp<qsizetype>(step.b + below(std::max<qsizetype>(size, 1) + 1), step.b, size);
            } else {
                step.b = below(size + 7) - 3;
                step.c = below(size + 7) - 3;
            }
            if (step.a >= TextAt)
                step.c = below(3);
            step.text = chance(80) ? character() : text();
        } else if (roll < 99) {
            step.kind = Step::Call;
            step.a = below(LineEditCall::LineEditCalls);
            // Positions mostly within the text, lengths and steps either way.
            step.b = chance(80) ? below(size + 1) : below(size + 7) - 3;
            step.c = chance(80) ? below(9) - 4 : below(2 * size + 3) - size - 1;
            step.text = chance(80) ? character() : text();
        } else {
            step.kind = Step::Typing;
            step.a = below(2);
            step.b = chance(85) ? 1 + below(60) : 1100 + below(1100);
            step.text = character();
        }
        return step;
    }

private:
    std::mt19937_64 m_random;
    bool m_redo = false;
};

// The steps that land where the mouse points.
bool pointed(const Step& step)
{
    return step.kind == Step::Click || step.kind == Step::DoubleClick || step.kind == Step::Drop
        || step.kind == Step::DragOver || (step.kind == Step::Focus && step.b == 2);
}

// How many of those were left out because the fields showed different parts.
qsizetype g_unpointed = 0;

// Where the two may differ, and why, by the step and the line edit's state
// before and after it; the run then goes on from the line edit's text in
// both.
struct RightDifference
{
    const char* why;
    bool (*holds)(const Step& step, const State& before, const State& lineEdit);
};

// Whether an input method's replacement reaches past the text's end, once
// what was selected before the step has gone: it starts at the text's start
// at the earliest.
bool replacesPastTheEnd(const Step& step, const State& before)
{
    const qsizetype cursor = before.selectionStart;
    const qsizetype size = before.text.size() - (before.selectionEnd - before.selectionStart);
    return std::max<qsizetype>(0, cursor + replacementFrom(step, cursor, size)) + step.c > size;
}

const RightDifference kRightDifferences[] = {
    {"the line edit's redo of a deletion takes the selection from what the deletion noted of each character, which "
     "for some is a selection from -1, before the text's start; the field ends that selection where the redo left "
     "its cursor",
     [](const Step&, const State&, const State& lineEdit) { return lineEdit.selectionStart < 0; }},
    {"the line edit's redo of typing that it joined to the deletion of a selection (Ctrl+A, Ctrl+X, 5, Ctrl+V, "
     "Ctrl+Z, Ctrl+Z, Ctrl+Shift+Z) leaves its cursor past the text's end; the field's stays at the end",
     [](const Step&, const State&, const State& lineEdit) { return lineEdit.cursor > lineEdit.text.size(); }},
    {"the line edit tells assistive technology nothing of its undo and redo, and then of edits at offsets that no "
     "longer fit what it told; the field tells of each",
     [](const Step&, const State&, const State& lineEdit) { return !lineEdit.misheard.isEmpty(); }},
    {"the line edit lays out what an input method composes as if it were text, where it was composed, and its keys "
     "and clicks move and point by that layout while it shows: Left after typing beside it skips a character, Right "
     "at the end goes past the text's end; the field moves over the text alone",
     [](const Step& step, const State& before, const State&) {
         return before.composing
             && (step.kind == Step::Key || step.kind == Step::Click || step.kind == Step::DoubleClick
                 || step.kind == Step::Focus || step.kind == Step::Drop || step.kind == Step::Call);
     }},
    {"the line edit removes nothing of an input method's replacement that reaches past its text's end, and leaves "
     "that range selected, beyond the text; the field replaces the part within the text",
     [](const Step& step, const State& before, const State&) {
         return step.kind == Step::InputMethod && step.b == 4 && replacesPastTheEnd(step, before);
     }},
};

bool g_strict = false;

bool allowed(const Step& step, const State& before, const State& lineEdit)
{
    return !g_strict
        && std::any_of(std::begin(kRightDifferences), std::end(kRightDifferences),
                       [&](const RightDifference& difference) { return difference.holds(step, before, lineEdit); });
}

// Runs the steps on fresh fields from the same state; the index of the first
// step after which they differ, or -1. The report tells the first
// difference; the trace, where asked for, each step's states.
qsizetype firstDivergence(const QList<Step>& steps, QString* report = nullptr, QStringList* trace = nullptr)
{
    Field plain(new QLineEdit);
    SkinnedField skinned;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (clipboard->supportsSelection())
        clipboard->clear(QClipboard::Selection);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // A step of the mouse or a drag lands on what each field shows; where
        // they show different parts of the text, it is left out of both.
        if (pointed(steps[i]) && plain.shownRange() != skinned.shownRange()) {
            ++g_unpointed;
            continue;
        }
        // Each field starts the step from the same clipboards.
        const QString board = clipboard->text();
        const QString primary = clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
        const State before = plain.state();
        apply(plain, steps[i]);
        const State expected = plain.state();
        clipboard->setText(board);
        if (clipboard->supportsSelection())
            clipboard->setText(primary, QClipboard::Selection);
        apply(skinned, steps[i]);
        const State actual = skinned.state();
        if (trace)
            trace->append(QStringLiteral("  %1\n    line edit: %2\n    field:     %3")
                              .arg(describe(steps[i]), describe(expected), describe(actual)));
        if (!(actual == expected)) {
            if (!allowed(steps[i], before, expected)) {
                if (report)
                    *report
                        = QStringLiteral("  line edit: %1\n  field:     %2").arg(describe(expected), describe(actual));
                return i;
            }
            // Both go on from the line edit's text, and what it has told of
            // it, with nothing composed.
            plain.endComposition();
            skinned.endComposition();
            plain.setText(expected.text);
            skinned.setText(expected.text);
            plain.hearAgain();
        }
        // Both go on from the line edit's clipboards.
        clipboard->setText(expected.clipboard);
        if (clipboard->supportsSelection())
            clipboard->setText(expected.selection, QClipboard::Selection);
    }
    return -1;
}

// A shortest sequence that still diverges: steps dropped one at a time,
// from the front, wherever the rest still diverges.
QList<Step> minimal(QList<Step> steps)
{
    steps.resize(firstDivergence(steps) + 1);
    for (qsizetype i = steps.size() - 2; i >= 0; --i) {
        QList<Step> shorter = steps;
        shorter.removeAt(i);
        const qsizetype at = firstDivergence(shorter);
        if (at >= 0) {
            shorter.resize(at + 1);
            steps = shorter;
            i = std::min(i, steps.size() - 1);
        }
    }
    return steps;
}

} // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform's notes on what it cannot do say nothing here,
    // nor the line edit's on a selection from outside its text, which the
    // accessible calls ask for.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support "))
            && !message.startsWith(QLatin1String("QLineEdit::setSelection: Invalid start position")))
            std::fprintf(stderr, "%s: %s\n", type == QtWarningMsg ? "warning" : "message", qPrintable(message));
    });
    // Before the first field: the skinned field hands the events it
    // translates on to this, as it would to the platform.
    QAccessible::installUpdateHandler(listen);
    QApplication application(argc, argv);
    // A press after a double click makes a triple click in both fields,
    // however long the machine takes between: each times it on its own
    // clock, from its own double click.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(3'600'000);
    quint64 first = 1;
    quint64 last = 20;
    qsizetype steps = 200;
    double seconds = 0;
    QList<Step::Kind> leftOut;
    FILE* out = stdout;
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); i += 2) {
        const QString value = i + 1 < arguments.size() ? arguments[i + 1] : QString();
        if (arguments[i] == QLatin1String("--seeds")) {
            first = value.section(QLatin1Char('-'), 0, 0).toULongLong();
            last = value.section(QLatin1Char('-'), -1).toULongLong();
        } else if (arguments[i] == QLatin1String("--steps")) {
            steps = value.toLongLong();
        } else if (arguments[i] == QLatin1String("--seconds")) {
            seconds = value.toDouble();
        } else if (arguments[i] == QLatin1String("-o")) {
            // As a Qt test takes it, for the Windows suite's runner: the
            // report goes to the file before the comma.
            out = std::fopen(qPrintable(value.section(QLatin1Char(','), 0, 0)), "w");
            if (!out) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(value));
                return 2;
            }
        } else if (arguments[i] == QLatin1String("--strict")) {
            g_strict = true;
            --i;
        } else if (arguments[i] == QLatin1String("--without")) {
            for (const QString& name : value.split(QLatin1Char(','))) {
                const qsizetype kind = kKindNames.indexOf(name);
                if (kind < 0) {
                    std::fprintf(stderr, "no kind of step named %s\n", qPrintable(name));
                    return 2;
                }
                leftOut.append(Step::Kind(kind));
            }
        }
    }
    QElapsedTimer clock;
    clock.start();
    qsizetype done = 0;
    for (quint64 seed = first; seed <= last || (seconds > 0 && double(clock.elapsed()) < seconds * 1000); ++seed) {
        Generator generator(seed);
        // The edit keeps a long text in pieces: pieces under one, 100 and
        // 2^16 characters make the texts of a sequence many pieces, some, or
        // one, as the seed has it.
        const qsizetype shortPieces[] = {1, 100, qsizetype(1) << 16};
        kestrival::skin::PieceText::setShortPiece(shortPieces[seed % 3]);
        QList<Step> sequence;
        qsizetype size = 0;
        for (qsizetype i = 0; i < steps; ++i) {
            sequence.append(generator.step(size, leftOut));
            if (sequence.back().kind == Step::SetText)
                size = sequence.back().text.size();
            else
                size = std::max<qsizetype>(size, 10);
        }
        QString report;
        if (firstDivergence(sequence, &report) >= 0) {
            const QList<Step> shortest = minimal(sequence);
            QStringList trace;
            (void)firstDivergence(shortest, &report, &trace);
            std::fprintf(out,
                         "DIVERGENCE with seed %llu (pieces under %lld characters) after %lld steps in all; a shortest "
                         "sequence:\n",
                         static_cast<unsigned long long>(seed),
                         static_cast<long long>(kestrival::skin::PieceText::shortPiece()),
                         static_cast<long long>(done + steps));
            for (const Step& step : shortest)
                std::fprintf(out, "  %s\n", qPrintable(describe(step)));
            std::fprintf(out, "%s\nStep by step:\n%s\n", qPrintable(report), qPrintable(trace.join(QLatin1Char('\n'))));
            std::fclose(out);
            return 1;
        }
        done += steps;
    }
    std::fprintf(out,
                 "PASS: %lld steps, seeds %llu and on, no divergence (%lld steps of the mouse left out where the "
                 "fields showed different parts of the text)\n",
                 static_cast<long long>(done), static_cast<unsigned long long>(first),
                 static_cast<long long>(g_unpointed));
    std::fclose(out);
    return 0;
}
