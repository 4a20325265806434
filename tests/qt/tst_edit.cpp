// SPDX-License-Identifier: MIT
// The skinned edit with texts longer than the window it shows: the same keys
// must do to the whole text what they do in a plain QLineEdit that holds it.
#include "skin/skinned_controls.h"
#include "skin/ts_edit_accessible.h"
#include "tests/support/edit_events.h"
#include "tests/support/line_edit_calls.h"
#include "tests/support/try_compare.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QInputMethodQueryEvent>
#include <QMenu>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTest>

#include <algorithm>
#include <memory>

using kestrival::skin::TsEdit;
using kestrival::tests::chooseFromMenu;
using kestrival::tests::compose;
using kestrival::tests::dragText;
using kestrival::tests::sendKey;

namespace {

constexpr qsizetype kLong = 2 * TsEdit::kWindow + 100;

// "0123456789" over and over: every position shows in what is cut or copied.
QString counting(qsizetype size)
{
    QString text;
    for (qsizetype i = 0; i < size; ++i)
        text += QChar(char16_t(u'0' + i % 10));
    return text;
}

// Keys as QKeySequence spells them, blank-separated; "Left*800" is Left
// pressed 800 times. Besides: "Type:x" types the characters x, "AltGr:x"
// types them with AltGr (Ctrl+Alt), "Compose:x" has an input method compose
// and commit them; "DoubleClick", "RightClick" and "MiddleClick" click the
// text's start, "DragOver" drags a text over the field and away, "Drop"
// drops the clipboard's text at the cursor, "Caret:n" has a screen
// reader put the cursor at n, as an empty selection, "Deselect" has it
// remove the selection, "SetFocus" gives the field the focus as a screen
// reader's "grab focus" does, and "ShiftClick:left" and "ShiftClick:right"
// click the field's edge with Shift held. An input method: "Preedit:x"
// composes x and commits nothing yet, "ImEnd" sends the empty event of one
// that resets (on a focus change, or at Escape), and "ImSelect:d,n" selects
// n characters from d past the cursor it was told of, with nothing
// composed. "Menu:caption" chooses the context menu's item (a "_" in the
// caption stands for a blank).
void press(QLineEdit* edit, const QString& keys)
{
    const QPoint start(8, edit->height() / 2);
    for (const QString& token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The line edit places its text when it paints.
        edit->repaint();
        const QString typed = token.section(QLatin1Char(':'), 1);
        if (token.startsWith(QLatin1String("Type:")) || token.startsWith(QLatin1String("AltGr:"))) {
            const Qt::KeyboardModifiers modifiers
                = token.startsWith(QLatin1String("AltGr:")) ? Qt::ControlModifier | Qt::AltModifier : Qt::NoModifier;
            sendKey(edit, Qt::Key_unknown, modifiers, typed);
        } else if (token.startsWith(QLatin1String("Compose:"))) {
            compose(edit, typed);
        } else if (token.startsWith(QLatin1String("Preedit:")) || token == QLatin1String("ImEnd")) {
            QInputMethodEvent event(typed, {});
            QCoreApplication::sendEvent(edit, &event);
        } else if (token.startsWith(QLatin1String("ImSelect:"))) {
            const int cursor = edit->inputMethodQuery(Qt::ImCursorPosition).toInt();
            const int from = cursor + typed.section(QLatin1Char(','), 0, 0).toInt();
            const int length = typed.section(QLatin1Char(','), 1).toInt();
            QInputMethodEvent event(QString(), {{QInputMethodEvent::Selection, from, length, {}}});
            QCoreApplication::sendEvent(edit, &event);
        } else if (token.startsWith(QLatin1String("Menu:"))) {
            chooseFromMenu(edit, QString(typed).replace(QLatin1Char('_'), QLatin1Char(' ')));
        } else if (token == QLatin1String("DoubleClick")) {
            QTest::mouseDClick(edit, Qt::LeftButton, {}, start);
        } else if (token == QLatin1String("RightClick")) {
            QTest::mouseClick(edit, Qt::RightButton, {}, start);
        } else if (token == QLatin1String("MiddleClick")) {
            QTest::mouseClick(edit, Qt::MiddleButton, {}, start);
        } else if (token == QLatin1String("DragOver")) {
            dragText(edit, QStringLiteral("9"), start, false);
        } else if (token == QLatin1String("Drop")) {
            dragText(edit, QGuiApplication::clipboard()->text(),
                     edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center(), true);
        } else if (token == QLatin1String("SetFocus")) {
            edit->setFocus();
        } else if (token.startsWith(QLatin1String("ShiftClick:"))) {
            // What came before is done with: a double click's time for a
            // triple click has passed once its timer has been seen to.
            QCoreApplication::processEvents();
            const int x = typed == QLatin1String("left") ? 0 : edit->width() - 1;
            QTest::mouseClick(edit, Qt::LeftButton, Qt::ShiftModifier, QPoint(x, edit->height() / 2));
        } else if (token == QLatin1String("Deselect")) {
            QAccessible::queryAccessibleInterface(edit)->textInterface()->removeSelection(0);
        } else if (token.startsWith(QLatin1String("Caret:"))) {
            QAccessibleInterface* view = QAccessible::queryAccessibleInterface(edit);
            view->textInterface()->setSelection(0, typed.toInt(), typed.toInt());
        } else {
            const QStringList parts = token.split(QLatin1Char('*'));
            const QKeyCombination key = QKeySequence::fromString(parts[0])[0];
            const int times = parts.size() > 1 ? parts[1].toInt() : 1;
            for (int i = 0; i < times; ++i)
                QTest::keyClick(edit, key.key(), key.keyboardModifiers());
        }
    }
}

// The whole text, the cursor and the selection of either kind of edit.
struct Outcome
{
    QString text;
    qsizetype cursor = 0;
    std::pair<qsizetype, qsizetype> selection;
    QString clipboard;
    QString primary;
    // The positions at the field's left and right edges: what it shows.
    std::pair<qsizetype, qsizetype> shown;
    // The cursor as an input method asks for its place in the text.
    qsizetype absolute = 0;
};

qsizetype absoluteOf(QWidget* edit)
{
    QInputMethodQueryEvent query(Qt::ImAbsolutePosition);
    QCoreApplication::sendEvent(edit, &query);
    return query.value(Qt::ImAbsolutePosition).toLongLong();
}

QString textOf(const QLineEdit* edit) { return edit->text(); }
QString textOf(const TsEdit* edit) { return edit->wholeText(); }
void setTextOf(QLineEdit* edit, const QString& text) { edit->setText(text); }
void setTextOf(TsEdit* edit, const QString& text) { edit->setWholeText(text); }
qsizetype cursorOf(const QLineEdit* edit) { return edit->cursorPosition(); }
qsizetype cursorOf(const TsEdit* edit) { return edit->wholeCursorPosition(); }
qsizetype positionOf(QLineEdit* edit, const QPoint& point) { return edit->cursorPositionAt(point); }
qsizetype positionOf(TsEdit* edit, const QPoint& point) { return edit->wholePositionAt(point); }
template<typename Edit>
std::pair<qsizetype, qsizetype> shownOf(Edit* edit)
{
    edit->repaint();
    const int y = edit->height() / 2;
    return {positionOf(edit, QPoint(0, y)), positionOf(edit, QPoint(edit->width() - 1, y))};
}
std::pair<qsizetype, qsizetype> selectionOf(const QLineEdit* edit)
{
    if (!edit->hasSelectedText())
        return {edit->cursorPosition(), edit->cursorPosition()};
    return {edit->selectionStart(), edit->selectionEnd()};
}
std::pair<qsizetype, qsizetype> selectionOf(const TsEdit* edit) { return edit->wholeSelection(); }

// The same text and keys in an edit, from a clipboard that holds the given
// text and an empty primary selection; the edit's history goes with its old
// text.
template<typename Edit>
Outcome run(Edit* edit, const QString& text, const QString& clipboard, const QString& keys)
{
    setTextOf(edit, text);
    edit->setFocus();
    QClipboard* board = QGuiApplication::clipboard();
    board->setText(clipboard);
    if (board->supportsSelection())
        board->setText(QString(), QClipboard::Selection);
    press(edit, keys);
    return {textOf(edit),
            cursorOf(edit),
            selectionOf(edit),
            board->text(),
            board->supportsSelection() ? board->text(QClipboard::Selection) : QString(),
            shownOf(edit),
            absoluteOf(edit)};
}

// What assistive technology is told of the edits' texts, cursors and
// selections, event by event, as the platform would be told.
struct Told
{
    QObject* object = nullptr;
    QAccessible::Event type = QAccessible::InvalidEvent;
    int position = 0;
    QString removed;
    QString inserted;
    int cursor = 0;

    bool operator==(const Told& other) const
    {
        return type == other.type && position == other.position && removed == other.removed
            && inserted == other.inserted && cursor == other.cursor;
    }
};

QList<Told> g_told;

void listen(QAccessibleEvent* event)
{
    Told told;
    told.object = event->object();
    told.type = event->type();
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        told.position = inserted->changePosition();
        told.inserted = inserted->textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        told.position = removed->changePosition();
        told.removed = removed->textRemoved();
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        told.position = updated->changePosition();
        told.removed = updated->textRemoved();
        told.inserted = updated->textInserted();
        break;
    }
    case QAccessible::TextCaretMoved:
        told.cursor = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
    case QAccessible::TextSelectionChanged: {
        const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        told.position = selection->selectionStart();
        told.cursor = selection->cursorPosition();
        told.inserted = QString::number(selection->selectionEnd());
        break;
    }
    default:
        return;
    }
    g_told.append(told);
}

bool isChange(const Told& told)
{
    return told.type == QAccessible::TextInserted || told.type == QAccessible::TextRemoved
        || told.type == QAccessible::TextUpdated;
}

// The events told of an edit since an empty edit was given the text.
QList<Told> toldSince(const QObject* edit, const QString& text)
{
    QList<Told> events;
    for (const Told& told : std::as_const(g_told)) {
        if (told.object != edit)
            continue;
        // A line edit's setText() tells of the new text as inserted into an
        // empty one, or as replacing what was there.
        const bool setsText = (told.type == QAccessible::TextInserted || told.type == QAccessible::TextUpdated)
            && told.position == 0 && told.inserted == text;
        if (setsText)
            events.clear();
        else
            events.append(told);
    }
    return events;
}

// The changes, with each run of deletions one after the other joined into
// one: the line edit deletes a character of many code points a code point
// at a time.
QList<Told> joinedChanges(const QList<Told>& events)
{
    QList<Told> changes;
    for (const Told& event : events) {
        if (!isChange(event))
            continue;
        Told* last = changes.isEmpty() ? nullptr : &changes.back();
        const bool deletions = last && last->type == QAccessible::TextRemoved && event.type == QAccessible::TextRemoved;
        if (deletions && event.position == last->position) {
            last->removed += event.removed;
        } else if (deletions && event.position + event.removed.size() == last->position) {
            last->removed.prepend(event.removed);
            last->position = event.position;
        } else {
            changes.append(event);
        }
    }
    return changes;
}

QString spelledOut(const QList<Told>& events)
{
    QStringList lines;
    for (const Told& told : events)
        lines.append(QStringLiteral("%1 at %2: -%3 +%4, cursor %5")
                         .arg(int(told.type), 0, 16)
                         .arg(told.position)
                         .arg(told.removed.size())
                         .arg(told.inserted.size())
                         .arg(told.cursor));
    return lines.join(QStringLiteral("; "));
}

} // namespace

// One window for all cases, with the plain line edit that shows what the
// keys should do beside the skinned edit; a window of its own for each case
// takes seconds under Wine.
class EditTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keysActOnTheWholeText_data();
    void keysActOnTheWholeText();
    void contextMenuActsOnTheWholeText();
    void assistiveTechnologyReadsAndWritesTheWholeText();
    void theLineEditHoldsOnlyAWindow();
    void lineEditCallsAreStepsOfTheWholeText_data();
    void lineEditCallsAreStepsOfTheWholeText();
    void redoSelectsNothingBeforeTheText_data();
    void redoSelectsNothingBeforeTheText();
    void textUnitsReadAroundTheOffsetAsOverAll();
    void sentencesOfLongRunsAreReadAsOverAll_data();
    void sentencesOfLongRunsAreReadAsOverAll();
    void wordsAndSentencesAtTheEdgesAreAnswered_data();
    void wordsAndSentencesAtTheEdgesAreAnswered();
    void editingCallsAtEveryRangeActAsInALineEdit();
    void eventsTellTheWholeText_data();
    void eventsTellTheWholeText();
    void aLongCopyIsReadByAnotherProgram();
    void aMoveAtTheEndEndsTheComposition_data();
    void aMoveAtTheEndEndsTheComposition();
    void theFieldsOwnCallsActOnTheWholeText_data();
    void theFieldsOwnCallsActOnTheWholeText();
    void theFieldCanBeDeletedFromItsOwnEvents();

private:
    QWidget m_window;
    QLineEdit* m_plain = nullptr;
    TsEdit* m_edit = nullptr;
};

void EditTest::initTestCase()
{
    // Before the first field: its translation of its line edit's events
    // hands them on to this, as it would to the platform.
    QAccessible::installUpdateHandler(listen);
    // Pieces this short make every long text of the table many pieces.
    kestrival::skin::PieceText::setShortPiece(7);
    // A press after a double click makes a triple click in both edits,
    // however long the machine takes between: each times it on its own.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(3'600'000);
    m_plain = new QLineEdit(&m_window);
    m_plain->setGeometry(0, 0, 121, 21);
    m_plain->setMaxLength(std::numeric_limits<int>::max());
    m_edit = new TsEdit(&m_window);
    m_edit->setGeometry(0, 30, 121, 21);
    m_window.resize(130, 60);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

void EditTest::keysActOnTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");

    const QString digits = counting(kLong);
    const QString words = QStringLiteral("12 ") + QString(kLong, QLatin1Char('7')) + QStringLiteral(" 34 56");
    const QString faces = QString(kLong, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("\U0001F600"));
    const QString lines = QString(kLong / 2, QLatin1Char('1')) + QStringLiteral("\n\r\u2028") + counting(kLong);
    const QString pasted = counting(kLong);
    const QString sentences
        = QString(kLong / 2, QLatin1Char('1')) + QStringLiteral(".") + QString(kLong / 2, QLatin1Char('2'));
    const QString marked = QStringLiteral("a") + QString(kLong, QChar(0x0301)) + QStringLiteral("b");
    const QString blanks = QString(kLong, QLatin1Char('1')) + QString(kLong, QLatin1Char(' '));
    // A word starts after the stop, within the character the marks make of it.
    const QString pointMarked = QStringLiteral("1.") + QString(kLong, QChar(0x0301)) + QStringLiteral("2");
    const QString dashes = QStringLiteral("1") + QString(kLong, QLatin1Char('-'));
    const QString numbers = QStringLiteral("125 4300 ").repeated(kLong / 9);
    // One character more than the window holds.
    const QString justOver = counting(TsEdit::kWindow + 1);
    // A typed "5" at the end shows where the cursor was.
    // clang-format off
    QTest::newRow("End, a key")                        << digits << QString() << "Home End 5";
    QTest::newRow("Home, a key")                       << digits << QString() << "Home 5";
    QTest::newRow("right across the window's edges")   << digits << QString() << "Home Right*800 5";
    QTest::newRow("left across the window's edges")    << digits << QString() << "Left*800 5";
    QTest::newRow("select all, copy")                  << digits << QString() << "Ctrl+A Ctrl+C";
    QTest::newRow("select all, a key")                 << digits << QString() << "Ctrl+A 5";
    QTest::newRow("select all, Left, a key")           << digits << QString() << "Ctrl+A Left 5";
    QTest::newRow("select all, Right, a key")          << digits << QString() << "Ctrl+A Right 5";
    QTest::newRow("select to the start, Delete")       << digits << QString() << "Left*100 Shift+Home Del";
    QTest::newRow("select to the end, cut")            << digits << QString() << "Home Right*10 Shift+End Ctrl+X";
    QTest::newRow("select left across edges, a key")   << digits << QString() << "Shift+Left*800 5";
    QTest::newRow("select, then Backspace")            << digits << QString() << "Home Shift+End Backspace 5";
    QTest::newRow("delete to the end of the line")     << digits << QString() << "Home Right*5 Ctrl+K";
    QTest::newRow("a word left over a long number")    << words  << QString() << "Left*4 Ctrl+Left 5";
    QTest::newRow("words right over a long number")    << words  << QString() << "Home Ctrl+Right Ctrl+Right 5";
    QTest::newRow("select a word left, copy")          << words  << QString() << "Left*6 Ctrl+Shift+Left Ctrl+C";
    QTest::newRow("double click a long number, copy")  << words  << QString() << "End Left*10 DoubleClick Ctrl+C";
    QTest::newRow("Ctrl+Backspace a long number")      << words  << QString() << "Left*6 Ctrl+Backspace";
    QTest::newRow("Ctrl+Delete a long number")         << words  << QString() << "Home Right*3 Ctrl+Del";
    QTest::newRow("surrogate pairs across edges")      << faces  << QString() << "Home Right*800 5 End 6 Ctrl+A Ctrl+C";
    QTest::newRow("line breaks stay")                  << lines  << QString() << "Home Right*1100 5 Ctrl+A Ctrl+C";
    QTest::newRow("paste a long text")                 << QStringLiteral("12") << pasted << "Home Right Ctrl+V 5";
    QTest::newRow("paste over a long selection")       << digits << QStringLiteral("9") << "Shift+Home Ctrl+V 5";
    QTest::newRow("paste, undo")                       << QStringLiteral("12") << pasted << "Ctrl+V Ctrl+Z";
    QTest::newRow("paste, undo, redo")                 << QStringLiteral("12") << pasted << "Ctrl+V Ctrl+Z Ctrl+Shift+Z";
    QTest::newRow("a key, move the window, undo")      << digits << QString() << "Home 5 End Ctrl+Z";
    QTest::newRow("select all, a key, undo")           << digits << QString() << "Ctrl+A 5 Ctrl+Z";
    // What a differential run against the line edit found.
    QTest::newRow("Ctrl+Backspace over a selection")   << words  << QString() << "End Left*3 Shift+Left*3 Ctrl+Backspace";
    QTest::newRow("Ctrl+Delete over a selection")      << words  << QString() << "Home Right*3 Shift+Right*3 Ctrl+Del";
    QTest::newRow("Ctrl+Backspace, undo")              << sentences << QString() << "End Ctrl+Backspace Ctrl+Z";
    QTest::newRow("Ctrl+Delete where no word follows") << digits << QString() << "End Ctrl+Shift+Left Ctrl+Del 5";
    QTest::newRow("Ctrl+Shift+Backspace over it all")  << digits << QString() << "Ctrl+A Ctrl+Shift+Backspace";
    QTest::newRow("a word left stops at punctuation")  << sentences << QString() << "End Ctrl+Left 5";
    QTest::newRow("a word right stops at punctuation") << sentences << QString() << "Home Ctrl+Right 5";
    QTest::newRow("double click stops at punctuation") << sentences << QString() << "Home DoubleClick Ctrl+C";
    QTest::newRow("select all, delete, undo")          << digits << QString() << "Ctrl+A Del Ctrl+Z";
    QTest::newRow("select all, type an emoji")         << digits << QString() << "Ctrl+A Type:\U0001F600";
    QTest::newRow("select all, type a joiner")         << digits << QString() << "Ctrl+A Type:\u200D";
    QTest::newRow("select all, AltGr")                 << digits << QString() << "Ctrl+A AltGr:5";
    QTest::newRow("select all, compose")               << digits << QString() << "Ctrl+A Compose:\u00E9";
    QTest::newRow("select all, compose, undo")         << digits << QString() << "Ctrl+A Compose:\u00E9 Ctrl+Z";
    QTest::newRow("select all, drag over, a key")      << digits << QString() << "Ctrl+A DragOver 5";
    QTest::newRow("a right click keeps the selection") << digits << QString() << "End Left*500 Shift+Home RightClick Ctrl+X";
    QTest::newRow("two edits, the window moves, undo")  << digits << QString() << "Home Type:5 Right*3 Type:6 End Ctrl+Z 7";
    QTest::newRow("End, then Home shows the start")    << numbers << QString() << "End Home";
    QTest::newRow("a middle click makes a triple click") << words << QString() << "End DoubleClick MiddleClick 5";
    QTest::newRow("select all, Ctrl+K at the end")     << digits << QString() << "Ctrl+A Ctrl+K 5";
    QTest::newRow("select to the start, again")        << digits << QString() << "Shift+Home Ctrl+A";
    QTest::newRow("a letter with a long run of marks") << marked << QString() << "Home Shift+Right";
    QTest::newRow("Delete a letter with long marks")   << marked << QString() << "Home Del 5";
    QTest::newRow("Delete from within long marks")     << pointMarked << QString() << "End Ctrl+Left Del 5";
    QTest::newRow("Right from within long marks")      << pointMarked << QString() << "End Ctrl+Shift+Left Right 5";
    QTest::newRow("Left from within long marks")       << pointMarked << QString() << "End Ctrl+Shift+Left Left 5";
    QTest::newRow("a selection, Left over long marks") << marked << QString() << "End Shift+Left Left 5";
    QTest::newRow("a selection, Right over long marks") << QStringLiteral("x") + marked << QString() << "Home Shift+Right Right 5";
    QTest::newRow("Ctrl+Shift+Backspace, long marks")  << marked << QString() << "Home Ctrl+Shift+Backspace 5";
    QTest::newRow("Ctrl+Delete, no word in reach")     << dashes << QString() << "End Type:a Left Ctrl+Shift+Left Ctrl+Del 5";
    QTest::newRow("Ctrl+Backspace, no word in reach")  << dashes << QString() << "Home Right Ctrl+Shift+Right Ctrl+Backspace 5";
    // The history's groups, as the line edit's undo and redo take them,
    // across the window's moves: typing and deleting go on in one group until
    // the cursor moves; a deleted selection joins what follows it.
    QTest::newRow("typing moves the window, undo")     << digits << QString() << "Home 5*1100 Ctrl+Z";
    QTest::newRow("Backspace moves the window, undo")  << digits << QString() << "End Left*700 Backspace*100 Ctrl+Z";
    QTest::newRow("Delete beyond the window, undo")    << marked << QString() << "Home Del Del Ctrl+Z";
    QTest::newRow("Ctrl+Backspace, a key, undo")       << digits << QString() << "End Ctrl+Backspace 5 Ctrl+Z";
    QTest::newRow("delete a selection, Delete, undo")  << digits << QString() << "Left*100 Shift+Home Del Del Ctrl+Z";
    QTest::newRow("a key, a drop at the cursor, undo") << QStringLiteral("12") << pasted << "End 5 Drop Ctrl+Z";
    QTest::newRow("a caret set by a reader, undo")     << digits << QString() << "End Left*500 Ctrl+Backspace Caret:10 5 Ctrl+Z";
    QTest::newRow("select all, Right, a key, undo")    << digits << QString() << "End 5 Ctrl+A Right 6 Ctrl+Z";
    QTest::newRow("paste, select, undo, redo")         << QStringLiteral("12") << pasted << "Ctrl+V Shift+Left Ctrl+Z Ctrl+Shift+Z";
    QTest::newRow("undo, move the window, redo")       << digits << QString() << "Home 5 Ctrl+Z End Ctrl+Shift+Z";
    QTest::newRow("delete to the end, undo")           << digits << QString() << "Home Right*5 Ctrl+K Ctrl+Z";
    QTest::newRow("delete the line, undo")             << digits << QString() << "End Left*5 Ctrl+U Ctrl+Z";
    // Typed over a selection that ends in the same character, which is then
    // where the shortest difference would put the edit.
    QTest::newRow("a blank over blanks selected, undo") << blanks << QString() << "Caret:3400 Shift+End Space 5 Ctrl+Z";
    // The field's own copy, pasted back: the clipboard holds its pieces.
    QTest::newRow("copy a long part, paste it twice")  << digits << QString() << "Home Right*10 Shift+End Ctrl+C Home Ctrl+V Ctrl+V 5";
    QTest::newRow("cut it all, paste, undo, redo")     << words << QString() << "Ctrl+A Ctrl+X 5 Ctrl+V Ctrl+Z Ctrl+Shift+Z End 6";
    // The focus leaves and comes back, by the keyboard or not: the line
    // edit ends its selection as it leaves.
    QTest::newRow("select, Tab away, grab focus, a key") << justOver << QString() << "Shift+Home Tab SetFocus Type:x";
    QTest::newRow("select, Tab away and back, a key")    << justOver << QString() << "Left*10 Shift+Home Tab Shift+Tab Type:x";
    // Shift+click extends the selection, at every place: it is no triple click.
    QTest::newRow("Shift+click at the left edge")      << digits << QString() << "Left*1000 Shift+Home ShiftClick:left Type:x";
    QTest::newRow("Shift+click at the right edge")     << digits << QString() << "Home Right*1000 Shift+End ShiftClick:right Type:x";
    QTest::newRow("Shift+click after a double click")  << words << QString() << "End Left*10 DoubleClick ShiftClick:right Type:x";
    // What the history joins after a redo, and what it keeps apart.
    QTest::newRow("delete it all, undo, redo, a key, undo") << justOver << QString() << "Ctrl+A Del Ctrl+Z Ctrl+Shift+Z Type:5 Ctrl+Z";
    QTest::newRow("Alt+Backspace it all, undo, redo, a key, undo") << justOver << QString() << "Ctrl+A Alt+Backspace Ctrl+Z Ctrl+Shift+Z Type:5 Ctrl+Z";
    QTest::newRow("a key, Shift+End, Right, a key, undo") << justOver << QString() << "End Left Type:1 Shift+End Right Type:. Ctrl+Z";
    QTest::newRow("a key near the end, undo, redo, a key") << justOver << QString() << "End Left Type:1 Ctrl+Z Ctrl+Shift+Z Type:5";
    // Typing at either end of a long text.
    QTest::newRow("typing at the start, End")          << digits << QString() << "Home 5*3000 End 6";
    QTest::newRow("typing at the end, Home")           << digits << QString() << "End 5*3000 Home 6";
    // An input method composing while keys move and select, the menu acts
    // and the input method resets: the line edit ends what is composed when
    // it moves, and keeps what is selected through an empty event.
    const QString five = counting(5000);
    for (const auto& [name, text] : {std::pair("short", QStringLiteral("12 3456")), std::pair("long", digits), std::pair("just over", justOver)}) {
        const auto row = [textName = name](const char* what) -> QTestData& { return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what), QLatin1String(textName)))); };
        row("composing, select all, a reset")           << text << QString() << "Preedit:7 Ctrl+A ImEnd";
        row("composing, select all, a key")             << text << QString() << "Preedit:7 Ctrl+A ImEnd Type:x";
        row("select all, a reset, a key")               << text << QString() << "Ctrl+A ImEnd Type:x";
        row("composing, select a word, a selection")    << text << QString() << "Preedit:7 Ctrl+Shift+Left ImSelect:0,0";
        row("composing in the middle, Right, paste")    << text << QStringLiteral("\u044A") << "Home Right*3 Preedit:\u00E9 Right Menu:&Paste";
        row("composing, a word left, the menu's undo")  << text << QString() << "Type:5 Preedit:x Ctrl+Left Menu:&Undo";
        row("composing, Home, a reset, undo")           << text << QString() << "Type:5 Preedit:x Home ImEnd Ctrl+Z";
        row("composing, the menu is not shown")         << text << QStringLiteral("9") << "Preedit:x Menu:&Paste ImEnd";
        row("composing, a double click, a reset")       << text << QString() << "Preedit:7 DoubleClick ImEnd Type:x";
        row("composing, Ctrl+Backspace, a reset")       << text << QString() << "Preedit:7 Ctrl+Backspace ImEnd Type:x";
        row("composing, Ctrl+K, a reset")               << text << QString() << "Home Preedit:7 Ctrl+K ImEnd Type:x";
        row("composing, typing, a reset")               << text << QString() << "Preedit:7 Type:5 ImEnd Type:x";
        row("composing, typing, no menu")               << text << QString() << "Home Right Preedit:7 Type:5 Menu:&Undo ImEnd";
        row("composing, Tab away and back, select all") << text << QString() << "Preedit:7 Tab Shift+Tab Menu:Select_All Type:x";
        row("composing, an undo selects, no menu")      << text << QString() << "Ctrl+A Type:7 Preedit:x Ctrl+Z Menu:&Undo ImEnd";
        row("composing, a drag over, select all")       << text << QString() << "Preedit:7 DragOver Menu:Select_All Type:x";
        row("composing, a drop, a reset")               << text << QStringLiteral("56") << "Preedit:7 Drop ImEnd Type:x";
        row("composing, a reader deselects, no menu")   << text << QString() << "Type:a Preedit:a Deselect Menu:&Undo ImEnd";
        row("a selection, a reader deselects, undo")    << text << QString() << "Type:ab Shift+Left Deselect Type:c Ctrl+Z";
        row("an input method selects back, a key")      << text << QString() << "ImSelect:-2,2 Type:x";
        row("select all, an input method selects")      << text << QString() << "Ctrl+A ImSelect:-1,1 Type:x";
        row("a selection, then the input method's")     << text << QString() << "Shift+Home ImSelect:-1,1 Type:x";
    }
    QTest::newRow("composing, select all, a reset: 5000") << five << QString() << "Preedit:7 Ctrl+A ImEnd";
    // Redo puts the cursor where the line edit noted it as the next group
    // began: past the first character typed.
    QTest::newRow("paste, a key, undo twice, redo")    << QStringLiteral("0000") << QStringLiteral("ab") << "Left Ctrl+V Type:x Ctrl+Z Ctrl+Z Ctrl+Shift+Z";
    QTest::newRow("long: paste, a key, undo, redo")    << digits << QStringLiteral("ab") << "Left Ctrl+V Type:x Ctrl+Z Ctrl+Z Ctrl+Shift+Z";
    QTest::newRow("Backspace twice apart, undo, redo") << digits << QString() << "Backspace Left*3 Backspace Ctrl+Z Ctrl+Z Ctrl+Shift+Z 5";
    // The line edit shows a line break as a blank, which a mark then joins.
    QTest::newRow("a mark after a line break, Left")   << QStringLiteral("aij\n") << QString() << "End Type:\u0301 Left Type:5";
    QTest::newRow("marks after line breaks, long")     << digits + QStringLiteral("\n\u0301\r\u0301\u2028\u0301") << QString() << "End Left Left Type:5 Home Right*5 Shift+End Ctrl+C";
    // clang-format on
}

void EditTest::keysActOnTheWholeText()
{
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    const Outcome expected = run(m_plain, text, clipboard, keys);
    const Outcome actual = run(m_edit, text, clipboard, keys);
    QCOMPARE(actual.text.size(), expected.text.size());
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.cursor, expected.cursor);
    QCOMPARE(actual.selection, expected.selection);
    QCOMPARE(actual.clipboard.size(), expected.clipboard.size());
    QCOMPARE(actual.clipboard, expected.clipboard);
    QCOMPARE(actual.primary.size(), expected.primary.size());
    QCOMPARE(actual.primary, expected.primary);
    QCOMPARE(actual.absolute, expected.absolute);
    // What the field shows, too, to a character: the line edit measures
    // where its text starts from the whole text's start, which the window's
    // text may place a pixel apart (under Windows' fonts). But not where it
    // cannot: a character longer than the window shows in part, and after
    // an undo that places the window anew, the line edit's scroll is the
    // one it had before.
    const QStringList shownApart{
        QStringLiteral("a letter with a long run of marks"), QStringLiteral("Right from within long marks"),
        QStringLiteral("Left from within long marks"),       QStringLiteral("Ctrl+Backspace, undo"),
        QStringLiteral("Delete beyond the window, undo"),    QStringLiteral("a selection, Left over long marks"),
        QStringLiteral("a selection, Right over long marks")};
    if (!shownApart.contains(QLatin1String(QTest::currentDataTag()))) {
        const auto near = [](qsizetype a, qsizetype b) { return std::abs(a - b) <= 1; };
        QVERIFY2(near(actual.shown.first, expected.shown.first) && near(actual.shown.second, expected.shown.second),
                 qPrintable(QStringLiteral("shows %1 to %2 where the line edit shows %3 to %4")
                                .arg(actual.shown.first)
                                .arg(actual.shown.second)
                                .arg(expected.shown.first)
                                .arg(expected.shown.second)));
    }
}

// The context menu's actions act on the whole text.
void EditTest::contextMenuActsOnTheWholeText()
{
    const QString text = counting(kLong);
    m_edit->setWholeText(text);
    m_edit->setFocus();
    // Chooses the menu's item of that caption (the shortcut after a tab).
    const auto choose = [this](const QString& caption) {
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_edit->mapToGlobal(at));
        QCoreApplication::sendEvent(m_edit, &event);
        auto* menu = m_edit->findChild<QMenu*>();
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        const auto action = std::find_if(actions.begin(), actions.end(), [&caption](QAction* item) {
            return item->text().section(QLatin1Char('\t'), 0, 0) == caption;
        });
        QVERIFY2(action != actions.end() && (*action)->isEnabled(), qPrintable(caption));
        (*action)->trigger();
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    choose(QStringLiteral("Select All"));
    choose(QStringLiteral("&Copy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    choose(QStringLiteral("Delete"));
    QCOMPARE(m_edit->wholeText(), QString());
    // Undone, the text comes back selected, as in the line edit; the paste
    // then goes in its place.
    choose(QStringLiteral("&Undo"));
    QCOMPARE(m_edit->wholeText(), text);
    QCOMPARE(m_edit->wholeSelection(), std::make_pair(qsizetype(0), text.size()));
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    choose(QStringLiteral("&Paste"));
    QCOMPARE(m_edit->wholeText(), QStringLiteral("5"));
}

// A screen reader reads the whole text, and what it writes replaces it.
void EditTest::assistiveTechnologyReadsAndWritesTheWholeText()
{
    const QString text = counting(kLong);
    m_edit->setWholeText(QString());
    m_edit->setFocus();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(m_edit);
    QVERIFY(view && view->textInterface() && view->editableTextInterface());
    QCOMPARE(view->textInterface()->characterCount(), text.size());
    QCOMPARE(view->textInterface()->text(0, int(text.size())), text);
    QCOMPARE(view->text(QAccessible::Value), text);
    QCOMPARE(view->textInterface()->cursorPosition(), text.size());
    view->textInterface()->setSelection(0, 10, int(text.size()) - 10);
    QCOMPARE(m_edit->wholeSelection(), std::make_pair(qsizetype(10), text.size() - 10));
    view->editableTextInterface()->deleteText(0, int(text.size()) - 1);
    QCOMPARE(m_edit->wholeText(), text.right(1));
    view->setText(QAccessible::Value, text + QStringLiteral("5"));
    view->setText(QAccessible::Value, QStringLiteral("5"));
    QCOMPARE(m_edit->wholeText(), QStringLiteral("5"));
}

// What keeps a pasted text of millions of characters from stalling the
// window: the line edit beneath lays out only its window.
void EditTest::theLineEditHoldsOnlyAWindow()
{
    const QString huge(10'000'000, QLatin1Char('7'));
    m_edit->setWholeText(QString());
    m_edit->setFocus();
    QGuiApplication::clipboard()->setText(huge);
    QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
    for (const QString& keys : {QString(), QStringLiteral("Home"), QStringLiteral("Right*600"), QStringLiteral("End"),
                                QStringLiteral("5*3000"), QStringLiteral("Home 5*3000")}) {
        press(m_edit, keys);
        QVERIFY2(m_edit->QLineEdit::text().size() <= 2 * TsEdit::kWindow, qPrintable(keys));
    }
    QCOMPARE(m_edit->wholeText(), QString(3000, QLatin1Char('5')) + huge + QString(3000, QLatin1Char('5')));
}

// QLineEdit's own calls, made from outside, edit the window alone: each is
// an edit of the whole text there, a step of the history of its own, as a
// paste is, which undo takes back and redo brings again.
void EditTest::lineEditCallsAreStepsOfTheWholeText_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("setText() empty") << QStringLiteral("setText");
    QTest::newRow("setText()") << QStringLiteral("setText:xy");
    QTest::newRow("insert()") << QStringLiteral("insert:xy");
    QTest::newRow("backspace()") << QStringLiteral("backspace");
    QTest::newRow("clear()") << QStringLiteral("clear");
}

void EditTest::lineEditCallsAreStepsOfTheWholeText()
{
    QFETCH(QString, call);
    m_edit->setWholeText(QStringLiteral("12"));
    m_edit->setFocus();
    QGuiApplication::clipboard()->setText(counting(kLong));
    QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(m_edit, Qt::Key_Left);
    const QString before = m_edit->wholeText();
    const QString head = before.first(m_edit->wholeCursorPosition() - m_edit->QLineEdit::cursorPosition());
    const QString tail = before.sliced(head.size() + m_edit->QLineEdit::text().size());
    // The call on a plain line edit with the window's text says what it
    // does there.
    const QString argument = call.section(QLatin1Char(':'), 1);
    const auto make = [&](QLineEdit* edit) {
        if (call.startsWith(QLatin1String("setText")))
            edit->setText(argument);
        else if (call.startsWith(QLatin1String("insert")))
            edit->insert(argument);
        else if (call == QLatin1String("backspace"))
            edit->backspace();
        else
            edit->clear();
    };
    m_plain->setText(m_edit->QLineEdit::text());
    m_plain->setCursorPosition(m_edit->QLineEdit::cursorPosition());
    make(m_plain);
    const QString after = head + m_plain->text() + tail;
    make(m_edit);
    QCoreApplication::processEvents();
    QCOMPARE(m_edit->wholeText(), after);
    QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_edit->wholeText(), before);
    const QKeyCombination redo = QKeySequence::keyBindings(QKeySequence::Redo).constFirst()[0];
    QTest::keyClick(m_edit, redo.key(), redo.keyboardModifiers());
    QCOMPARE(m_edit->wholeText(), after);
}

// Where the line edit's redo of a deletion leaves a selection from -1, which
// it notes for a deleted selection that the cursor was within, the field has
// its cursor where the redo put it and nothing selected.
void EditTest::redoSelectsNothingBeforeTheText_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::newRow("typed over a selection to the left") << "Type:. Shift+Left Type:7 Ctrl+Z Ctrl+Shift+Z"
                                                        << "7" << 1;
    QTest::newRow("Ctrl+Backspace") << "Type:x Home Type:a Ctrl+Backspace Ctrl+Z Ctrl+Shift+Z"
                                    << "x" << 0;
    QTest::newRow("Delete of a selection to the left") << "Type:ab Shift+Left Del Ctrl+Z Ctrl+Shift+Z"
                                                       << "a" << 1;
}

void EditTest::redoSelectsNothingBeforeTheText()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    m_edit->setWholeText(QString());
    m_edit->setFocus();
    press(m_edit, keys);
    QCOMPARE(m_edit->wholeText(), text);
    QCOMPARE(m_edit->wholeSelection(), std::make_pair(qsizetype(cursor), qsizetype(cursor)));
    QVERIFY(!m_edit->hasSelectedText());
}

// The units an assistive technology reads around an offset are read from a
// part of the text, where a word of thousands of letters or digits is read
// with its middle left out; a sweep over random texts of runs of every kind
// of character (long runs of marks, joiners, flags and blanks among them,
// and such words), and of basic Latin alone, which is cut at anywhere,
// checks every answer against Qt's rule over the whole text.
void EditTest::textUnitsReadAroundTheOffsetAsOverAll()
{
    using kestrival::skin::TextUnit;
    const QStringList kinds{QStringLiteral("ab"),
                            QStringLiteral("AZ"),
                            QStringLiteral("0129"),
                            QStringLiteral(" "),
                            QStringLiteral(".,;:!?'\")(-"),
                            QStringLiteral("\u0301\u0308"),
                            QStringLiteral("\u200D"),
                            QStringLiteral("\u00AD\u200B"),
                            QStringLiteral("пилот"),
                            QStringLiteral("ЖЁё"),
                            QStringLiteral("\U0001F600\U0001F468"),
                            QStringLiteral("\U0001F1F7\U0001F1FA"),
                            QStringLiteral("\u0E01\u0E32"),
                            QStringLiteral("\n\u2029")};
    // The kinds of basic Latin come first.
    constexpr int kBasicLatinKinds = 5;
    QRandomGenerator random(20261217);
    for (int round = 0; round < 80; ++round) {
        QString text;
        const qsizetype length = random.bounded(1100, 6000);
        const int kindsInRound = round % 4 == 3 ? kBasicLatinKinds : int(kinds.size());
        while (text.size() < length) {
            const QString& kind = kinds[random.bounded(kindsInRound)];
            // Mostly short runs, now and then one longer than a part; Thai
            // runs stay short, since Qt finds their words by a dictionary,
            // which takes long over a long run.
            const bool thai = kind.front() == QChar(0x0E01);
            // Now and then a word of thousands of letters or digits.
            const bool joining = kind.front().isLetterOrNumber() && kind.front().unicode() < 0x0450 && !thai;
            const int run = joining && random.bounded(30) == 0 ? random.bounded(1300, 4000)
                : random.bounded(8) == 0 && !thai              ? random.bounded(1, 700)
                                                               : random.bounded(1, 6);
            for (int i = 0; i < run; ++i) {
                const qsizetype at = random.bounded(int(kind.size()));
                const bool pair = kind[at].isHighSurrogate();
                text += kind.mid(pair || kind[at].isLowSurrogate() ? at - kind[at].isLowSurrogate() : at,
                                 kind[at].isSurrogate() ? 2 : 1);
            }
        }
        const auto part = [&text](qsizetype from, qsizetype to) { return text.mid(from, to - from); };
        for (int probe = 0; probe < 40; ++probe) {
            const int offset = int(random.bounded(text.size() + 1));
            for (const auto boundary :
                 {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
                for (const TextUnit unit : {TextUnit::At, TextUnit::Before, TextUnit::After}) {
                    int start = 0;
                    int end = 0;
                    int expectedStart = 0;
                    int expectedEnd = 0;
                    const QString found
                        = kestrival::skin::textUnitAround(part, text.size(), unit, offset, boundary, &start, &end);
                    const QString expected = kestrival::skin::textUnitOverAll(part, text.size(), unit, offset, boundary,
                                                                              &expectedStart, &expectedEnd);
                    if (found != expected || start != expectedStart || end != expectedEnd) {
                        QFAIL(qPrintable(QStringLiteral("round %1, offset %2, boundary %3, unit %4: [%5, %6) where "
                                                        "Qt's rule gives [%7, %8)")
                                             .arg(round)
                                             .arg(offset)
                                             .arg(int(boundary))
                                             .arg(int(unit))
                                             .arg(start)
                                             .arg(end)
                                             .arg(expectedStart)
                                             .arg(expectedEnd)));
                    }
                }
            }
        }
    }
}

// A sentence of millions of letters or digits is read with the middles of
// its runs left out. After a full stop the rule looks over digits and
// blanks for the first letter, whose case says whether a sentence ends
// there: a run of digits, then letters of one case and then of the other,
// each longer than what is kept of a run's ends, shows whether the runs
// left out keep that letter.
void EditTest::sentencesOfLongRunsAreReadAsOverAll_data()
{
    QTest::addColumn<QString>("text");
    const QString digits(3000, QLatin1Char('7'));
    const QString small(3000, QLatin1Char('b'));
    const QString capitals(3000, QLatin1Char('B'));
    const QString cyrillic(3000, QChar(0x0416));
    QTest::newRow("digits, then a capital")
        << QStringLiteral("etc. ") + digits + capitals + small + QStringLiteral(". Next");
    QTest::newRow("digits, then a small letter")
        << QStringLiteral("etc. ") + digits + small + capitals + QStringLiteral(". Next");
    QTest::newRow("capitals, then small letters") << QStringLiteral("etc. ") + capitals + small + QStringLiteral(" x");
    QTest::newRow("small letters, then capitals") << QStringLiteral("etc. ") + small + capitals + QStringLiteral(" x");
    QTest::newRow("Cyrillic after digits") << QStringLiteral("Ok. ") + digits + cyrillic + QStringLiteral("\u0436. A");
    QTest::newRow("one run") << digits + digits;
    // Qt's rule breaks "a.Z" into two sentences after an odd run of letters,
    // not after an even one.
    QTest::newRow("an odd run, then a.Z") << QString(2601, QLatin1Char('b')) + QStringLiteral("a.Z");
    QTest::newRow("an even run, then a.Z") << QString(2602, QLatin1Char('b')) + QStringLiteral("a.Z");
    QTest::newRow("full stops between runs") << small + QStringLiteral(". ") + digits + QStringLiteral(". ") + capitals;
}

void EditTest::sentencesOfLongRunsAreReadAsOverAll()
{
    using kestrival::skin::TextUnit;
    QFETCH(QString, text);
    const auto part = [&text](qsizetype from, qsizetype to) { return text.mid(from, to - from); };
    for (qsizetype offset = 0; offset <= text.size(); offset += 250) {
        for (const TextUnit unit : {TextUnit::At, TextUnit::Before, TextUnit::After}) {
            int start = 0;
            int end = 0;
            int expectedStart = 0;
            int expectedEnd = 0;
            (void)kestrival::skin::textUnitAround(part, text.size(), unit, int(offset), QAccessible::SentenceBoundary,
                                                  &start, &end);
            (void)kestrival::skin::textUnitOverAll(part, text.size(), unit, int(offset), QAccessible::SentenceBoundary,
                                                   &expectedStart, &expectedEnd);
            QCOMPARE(std::pair(start, end), std::pair(expectedStart, expectedEnd));
        }
    }
}

// Qt's own rule looks for ever for the start of a word or sentence before
// a text's first one, and for the end of one that ends the text; a screen
// reader asks for them with the cursor at either end.
void EditTest::wordsAndSentencesAtTheEdgesAreAnswered_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    const int word = QAccessible::WordBoundary;
    const int sentence = QAccessible::SentenceBoundary;
    // clang-format off
    QTest::newRow("a word ends it")           << "abc. def"  << word     << 8 << 8 << 8;
    QTest::newRow("a sentence ends it")       << "abc. def"  << sentence << 8 << 8 << 8;
    QTest::newRow("blanks end it")            << "abc  "     << word     << 5 << 3 << 5;
    QTest::newRow("flags end it")             << "ab \U0001F1F7\U0001F1FA" << word << 7 << 2 << 7;
    QTest::newRow("a blank starts it")        << " abc"      << word     << 0 << 0 << 1;
    QTest::newRow("a stop and a blank start it") << ". abc"  << word     << 0 << 0 << 2;
    QTest::newRow("a blank starts a sentence") << " abc. d"  << sentence << 0 << 0 << 7;
    QTest::newRow("a word starts it")         << "abc def"   << word     << 0 << 0 << 3;
    // -1 names the text's end, and -2 the cursor, which is at the end.
    QTest::newRow("a word ends it, at -1")    << "abc. def"  << word     << -1 << 8 << 8;
    QTest::newRow("a word ends it, at -2")    << "abc. def"  << word     << -2 << 8 << 8;
    QTest::newRow("a sentence ends it, at -1") << "abc. def" << sentence << -1 << 8 << 8;
    QTest::newRow("the only word, at -1")     << "5"         << word     << -1 << 1 << 1;
    QTest::newRow("blanks end it, at -2")     << "abc  "     << word     << -2 << 3 << 5;
    // clang-format on
}

void EditTest::wordsAndSentencesAtTheEdgesAreAnswered()
{
    QFETCH(QString, text);
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(int, start);
    QFETCH(int, end);
    TsEdit field(nullptr);
    field.setWholeText(text);
    QAccessibleTextInterface* view = QAccessible::queryAccessibleInterface(&field)->textInterface();
    int startOffset = -1;
    int endOffset = -1;
    const QString unit = view->textAtOffset(offset, QAccessible::TextBoundaryType(boundary), &startOffset, &endOffset);
    QCOMPARE(startOffset, start);
    QCOMPARE(endOffset, end);
    QCOMPARE(unit, text.mid(start, end - start));
}

// What a screen reader writes, over every range a call can name: within
// the text, out of it on either side, and with its end before its start,
// where QString's rules decide what a line edit does.
void EditTest::editingCallsAtEveryRangeActAsInALineEdit()
{
    QList<int> everyOffset;
    for (int offset = -3; offset <= 13; ++offset)
        everyOffset.append(offset);
    const int size = int(kLong);
    const int window = int(TsEdit::kWindow);
    const QList<std::pair<QString, QList<int>>> cases{
        {QStringLiteral("0123456789"), everyOffset},
        {counting(kLong), {-3, -2, -1, 0, 1, window - 1, window, window + 1, size - 1, size, size + 1, size + 3}},
    };
    enum Call { Delete, Replace, Insert };
    const auto act = [](QLineEdit* edit, Call call, int from, int to) {
        QAccessibleEditableTextInterface* editable
            = QAccessible::queryAccessibleInterface(edit)->editableTextInterface();
        switch (call) {
        case Delete:
            editable->deleteText(from, to);
            break;
        case Replace:
            editable->replaceText(from, to, QStringLiteral("xy"));
            break;
        case Insert:
            editable->insertText(from, QStringLiteral("xy"));
            break;
        }
    };
    for (const auto& [text, offsets] : cases) {
        for (const Call call : {Delete, Replace, Insert}) {
            for (const int from : offsets) {
                for (const int to : call == Insert ? QList<int>{0} : offsets) {
                    m_plain->setText(text);
                    act(m_plain, call, from, to);
                    m_edit->setWholeText(text);
                    act(m_edit, call, from, to);
                    const QString what = QStringLiteral("call %1 (%2, %3) on %4 characters")
                                             .arg(int(call))
                                             .arg(from)
                                             .arg(to)
                                             .arg(text.size());
                    QVERIFY2(m_edit->wholeText() == m_plain->text(), qPrintable(what));
                    QVERIFY2(m_edit->wholeCursorPosition() == m_plain->cursorPosition(), qPrintable(what));
                }
            }
        }
    }
}

// What a screen reader is told of the field's text, event by event, makes
// the whole text from the one it started from, with the whole text's
// offsets, and the cursor and selection last told of are the field's; where
// the line edit tells of its edits (all but undo and redo, which it does not
// tell of), the field tells the same of the same edits.
void EditTest::eventsTellTheWholeText_data()
{
    // Skipped once for all the rows.
    if (!QAccessible::isActive())
        QSKIP("no assistive technology is listening: run under tests/support/under_accessibility.sh");
    keysActOnTheWholeText_data();
}

void EditTest::eventsTellTheWholeText()
{
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    g_told.clear();
    m_plain->setText(QString());
    (void)run(m_plain, text, clipboard, keys);
    const QList<Told> byLineEdit = joinedChanges(toldSince(m_plain, text));
    m_edit->setWholeText(QString());
    (void)run(m_edit, text, clipboard, keys);
    const QList<Told> told = toldSince(m_edit, text);
    QString known = text;
    const QList<Told> changes = joinedChanges(told);
    for (const Told& event : changes) {
        // All that was told is spelled out where it fails only: that is as
        // long as all the events.
        if (event.position < 0 || event.position + event.removed.size() > known.size())
            QFAIL(qPrintable(spelledOut(told)));
        QCOMPARE(known.mid(event.position, event.removed.size()), event.removed);
        known.replace(event.position, event.removed.size(), event.inserted);
    }
    QCOMPARE(known.size(), m_edit->wholeSize());
    QCOMPARE(known, m_edit->wholeText());
    const auto lastCursor = std::find_if(told.crbegin(), told.crend(), [](const Told& event) {
        return event.type == QAccessible::TextCaretMoved || event.type == QAccessible::TextSelectionChanged;
    });
    if (lastCursor != told.crend())
        QCOMPARE(qsizetype(lastCursor->cursor), m_edit->wholeCursorPosition());
    const bool undoes = keys.contains(QLatin1String("Ctrl+Z")) || keys.contains(QLatin1String("Ctrl+Shift+Z"))
        || keys.contains(QLatin1String("Menu:&Undo"));
    if (!undoes)
        QVERIFY2(changes == byLineEdit,
                 qPrintable(QStringLiteral("the field told %1; the line edit %2")
                                .arg(spelledOut(changes), spelledOut(byLineEdit))));
}

// The field's copy of a long text is its pieces, made one string only once
// a reader asks for it: another program, asking by X11's names for plain
// text (as Qt's and GTK's programs do), gets all of it while the field runs.
void EditTest::aLongCopyIsReadByAnotherProgram()
{
    // The other program: xclip under X11, which asks for the formats and
    // then for UTF-8 text; on Windows, one that reads the clipboard through
    // the system, as any Windows program does.
    QString program;
    QList<QStringList> reads;
    const bool windows = QGuiApplication::platformName() == QLatin1String("windows");
    if (windows) {
        program = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrival_clipboard_reader.exe");
        reads.append(QStringList());
    } else if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        program = QStandardPaths::findExecutable(QStringLiteral("xclip"));
        if (program.isEmpty())
            QSKIP("xclip, the other program, is not installed");
        for (const char* target : {"TARGETS", "UTF8_STRING", "text/plain"}) {
            reads.append({QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
                          QStringLiteral("-t"), QLatin1String(target)});
        }
    } else {
        QSKIP("another program reads the clipboard under X11 and on Windows");
    }
    const QString text = counting(70'000);
    m_edit->setWholeText(text);
    m_edit->setFocus();
    QTest::keyClick(m_edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_edit, Qt::Key_C, Qt::ControlModifier);
    // The field answers while the other program reads: the events go on.
    const auto read = [&program](const QStringList& arguments) {
        QProcess reader;
        reader.start(program, arguments);
        QElapsedTimer waited;
        waited.start();
        while (reader.state() != QProcess::NotRunning && waited.elapsed() < 20'000)
            QTest::qWait(10);
        return reader.readAllStandardOutput();
    };
    if (windows) {
        // The formats' numbers, then the text.
        const QByteArray answer = read(reads.front());
        const qsizetype lineEnd = answer.indexOf('\n');
        QVERIFY2(lineEnd >= 0, answer.constData());
        const QList<QByteArray> formats = answer.first(lineEnd).split(' ');
        QVERIFY2(formats.contains(QByteArray::number(13)), answer.first(lineEnd).constData()); // CF_UNICODETEXT
        const QByteArray copied = answer.sliced(lineEnd + 1);
        QCOMPARE(copied.size(), text.size());
        QVERIFY(QString::fromUtf8(copied) == text);
        return;
    }
    const QByteArray targets = read(reads.front());
    for (qsizetype i = 1; i < reads.size(); ++i) {
        const QString name = reads[i].last();
        QVERIFY2(targets.split('\n').contains(name.toLatin1()), qPrintable(QString::fromUtf8(targets)));
        const QByteArray copied = read(reads[i]);
        QCOMPARE(copied.size(), text.size());
        QVERIFY2(QString::fromUtf8(copied) == text, qPrintable(name));
    }
}

// A line edit moves its cursor over what is composed at its text's end, to
// past the end, and a paste there goes after a blank it pads the text with;
// the field ends what is composed and keeps its cursor at the end.
void EditTest::aMoveAtTheEndEndsTheComposition_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << QStringLiteral("12 3456");
    QTest::newRow("long") << counting(kLong);
    QTest::newRow("just over the window") << counting(TsEdit::kWindow + 1);
}

void EditTest::aMoveAtTheEndEndsTheComposition()
{
    QFETCH(QString, text);
    const Outcome outcome
        = run(m_edit, text, QStringLiteral("\u044A"), QStringLiteral("Preedit:\u00E9 Right Menu:&Paste"));
    QCOMPARE(outcome.text, text + QStringLiteral("\u044A"));
    QCOMPARE(outcome.cursor, text.size() + 1);
}

// QLineEdit's calls of its own, made on the field, act on the whole text as
// on a line edit that holds it; through a pointer to the QLineEdit they act
// on the window (lineEditCallsAreStepsOfTheWholeText).
namespace {

// Runs calls separated by blanks on either kind of edit, each by its name
// with its arguments after a colon ("setText:x", "home:1" with mark,
// "cursorForward:MARK,STEPS", "setSelection:START,LENGTH"); then says what
// the edit's calls that read tell, with its text and the clipboard.
template<typename Edit>
QString called(Edit* edit, const QString& script)
{
    using kestrival::tests::kLineEditCallNames;
    using kestrival::tests::LineEditCall;
    for (const QString& call : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = call.section(QLatin1Char(':'), 0, 0);
        const QString argument = call.section(QLatin1Char(':'), 1);
        const auto known = std::find_if(std::begin(kLineEditCallNames), std::end(kLineEditCallNames),
                                        [&name](const char* each) { return name == QLatin1String(each); });
        if (known == std::end(kLineEditCallNames))
            return QStringLiteral("no such call: ") + call;
        (void)kestrival::tests::lineEditCall(edit, LineEditCall(known - std::begin(kLineEditCallNames)), argument,
                                             argument.section(QLatin1Char(','), 0, 0).toInt(),
                                             argument.section(QLatin1Char(','), 1).toInt());
    }
    return QStringLiteral("text %1 (%2), %3, clipboard %4")
        .arg(edit->text().left(40))
        .arg(edit->text().size())
        .arg(kestrival::tests::lineEditCall(edit, LineEditCall::Reads, {}, 0, 0))
        .arg(QGuiApplication::clipboard()->text().size());
}

} // namespace

void EditTest::theFieldsOwnCallsActOnTheWholeText_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("setText()") << "setText:xy";
    QTest::newRow("clear(), undo()") << "setCursorPosition:5 clear undo";
    QTest::newRow("clear(), undo(), redo()") << "clear undo redo";
    QTest::newRow("insert()") << "home insert:xy";
    QTest::newRow("insert(), undo(), redo()") << "setCursorPosition:7 insert:xy undo redo";
    QTest::newRow("del() at the start") << "home del";
    QTest::newRow("backspace() at the end") << "backspace backspace";
    QTest::newRow("selectAll(), copy()") << "selectAll copy";
    QTest::newRow("selectAll(), cut(), undo()") << "selectAll cut undo";
    QTest::newRow("selectAll(), deselect()") << "selectAll deselect";
    QTest::newRow("home() selecting, cut(), paste() twice") << "home:1 cut paste paste";
    QTest::newRow("end() selecting from the start") << "home end:1 copy";
    QTest::newRow("cursorBackward() selecting") << "cursorBackward:1,3 copy";
    QTest::newRow("cursorForward() from the start") << "home cursorForward:0,2 insert:x";
    QTest::newRow("cursorForward() back") << "cursorForward:1,-4";
    QTest::newRow("word moves") << "home cursorWordForward:0 cursorWordForward:1 copy cursorWordBackward:0";
    QTest::newRow("word back selecting") << "cursorWordBackward:1 del";
    QTest::newRow("setSelection() back") << "setSelection:10,-3 copy";
    QTest::newRow("setSelection() past the end") << "setSelection:3,100000";
    QTest::newRow("setSelection() outside") << "setSelection:-1,2";
    QTest::newRow("setCursorPosition() past the end") << "setCursorPosition:5 setCursorPosition:100000";
    QTest::newRow("typing, undo, undo") << "home insert:a setCursorPosition:3 insert:b undo undo";
}

void EditTest::theFieldsOwnCallsActOnTheWholeText()
{
    QFETCH(QString, script);
    for (const QString& text :
         {QStringLiteral("12 345 678"), QStringLiteral("12 ") + counting(kLong) + QStringLiteral(" 34")}) {
        QGuiApplication::clipboard()->setText(QStringLiteral("."));
        m_plain->setText(text);
        const QString expected = called(m_plain, script);
        QGuiApplication::clipboard()->setText(QStringLiteral("."));
        m_edit->setWholeText(text);
        const QString actual = called(m_edit, script);
        QCOMPARE(actual, expected);
    }
}

// A deferred delete ends the field inside its own handling of the event, as
// may what its signals start; its context menu may be open then.
void EditTest::theFieldCanBeDeletedFromItsOwnEvents()
{
    auto owned = std::make_unique<TsEdit>(nullptr);
    TsEdit* field = owned.get();
    field->setWholeText(counting(kLong));
    field->show();
    QVERIFY(QTest::qWaitForWindowExposed(field));
    const QPointer<TsEdit> alive(field);
    const QPoint middle = field->rect().center();
    QCoreApplication::postEvent(field,
                                new QContextMenuEvent(QContextMenuEvent::Mouse, middle, field->mapToGlobal(middle)));
    owned.release()->deleteLater();
    KESTRIVAL_TRY_COMPARE(alive.isNull(), true);
}

QTEST_MAIN(EditTest)
#include "tst_edit.moc"
