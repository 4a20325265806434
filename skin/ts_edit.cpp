// SPDX-License-Identifier: MIT
#include "skin/ts_edit.h"

#include "skin/edit_clipboard.h"
#include "skin/ts_edit_accessible.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStyleHints>

#include <algorithm>
#include <limits>

namespace kestrival::skin {

namespace {

// The window moves once the cursor comes this near an edge beyond which
// more text waits, or once typing has made it twice as long as it should be.
constexpr qsizetype kMargin = TsEdit::kWindow / 4;

// Whether the line edit types a key's text: a format character (a joiner, a
// soft hyphen) always; else never with Ctrl alone or Ctrl+Shift, but with
// AltGr (Ctrl+Alt); a printable or private-use character or a surrogate pair.
bool typesText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

// Whether Left and Right end a selection at its start and end, as the line
// edit's do under every scheme of keys but Windows', the one scheme that
// binds Ctrl+Y to Redo; under Windows' they move from the cursor.
bool arrowsEndSelection()
{
    static const bool ends
        = !QKeySequence::keyBindings(QKeySequence::Redo).contains(QKeySequence(Qt::CTRL | Qt::Key_Y));
    return ends;
}

// Whether Ctrl+Backspace and Ctrl+Delete delete only the selection where
// there is one, and nothing where no word follows the cursor, as the line
// edits of newer Qt (6.8) do; Qt 6.4's extend the selection by the word
// from the cursor and delete that, and Ctrl+Delete then deletes the next
// character. The line edit of the Qt this runs with is asked once.
bool wordDeletionTakesSelection()
{
    static const bool takes = [] {
        const QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::DeleteEndOfWord);
        if (keys.isEmpty())
            return true;
        QLineEdit probe(QStringLiteral("ab cd"));
        probe.setSelection(0, 1);
        const QKeyCombination key = keys.first()[0];
        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        QCoreApplication::sendEvent(&probe, &press);
        return probe.text() == QLatin1String("b cd");
    }();
    return takes;
}

} // namespace

TsEdit::TsEdit(QWidget* parent)
    : QLineEdit(parent)
{
    installAccessibleEdit();
    setMaxLength(std::numeric_limits<int>::max());
    // Where the line edit moves its cursor or changes its text on its own,
    // outside an event of the edit's (its calls made from outside), the
    // model takes that over once the event loop comes back.
    const auto adoptLater = [this] {
        if (m_updating == 0 && m_inEvent == 0 && !m_adoptTimer.isActive())
            m_adoptTimer.start(0, this);
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, adoptLater);
    connect(this, &QLineEdit::selectionChanged, this, adoptLater);
    connect(this, &QLineEdit::textChanged, this, adoptLater);
}

QString TsEdit::wholeText() const { return m_model.text().toString(); }

QString TsEdit::wholePart(qsizetype from, qsizetype to) const { return m_model.text().toString(from, to); }

void TsEdit::setWholeText(const QString& text)
{
    const QString before = QAccessible::isActive() ? wholeText() : QString();
    m_model.setText(text);
    showModel(Shown::NewText);
    announceNewText(before);
    announceCursor();
}

void TsEdit::replaceWholeText(qsizetype from, qsizetype to, const QString& text)
{
    Q_ASSERT(from >= 0 && from <= to && to <= wholeSize());
    const QString before = QAccessible::isActive() ? wholeText() : QString();
    PieceText replaced = m_model.text();
    replaced.replace(from, to, text);
    m_model.setText(replaced);
    showModel(Shown::NewText);
    announceNewText(before);
    announceCursor();
}

qsizetype TsEdit::wholeSize() const { return m_model.size(); }

qsizetype TsEdit::wholeCursorPosition() const { return m_model.cursor(); }

std::pair<qsizetype, qsizetype> TsEdit::wholeSelection() const { return m_model.selection(); }

void TsEdit::setWholeCursorPosition(qsizetype position)
{
    if (position > wholeSize())
        return;
    moveCursorTo(std::max<qsizetype>(position, 0), false);
}

void TsEdit::setWholeSelection(qsizetype start, qsizetype length)
{
    commitComposition();
    m_model.setSelection(start, length);
    showCall();
}

QRect TsEdit::wholeCharacterRect(qsizetype position) const
{
    const QString shown = displayText();
    const qsizetype at = position - headSize();
    if (at < 0 || at >= shown.size())
        return {};
    // Measured from the cursor, which the line edit places.
    const QFontMetrics metrics(font());
    const QRect cursor = cursorRect();
    const int origin = cursor.center().x() - metrics.horizontalAdvance(shown.first(QLineEdit::cursorPosition()));
    const qsizetype length = shown[at].isHighSurrogate() && at + 1 < shown.size() ? 2 : 1;
    return QRect(origin + metrics.horizontalAdvance(shown.first(at)), cursor.top(),
                 metrics.horizontalAdvance(shown.sliced(at, length)), cursor.height());
}

qsizetype TsEdit::wholePositionAt(const QPoint& point) { return headSize() + cursorPositionAt(point); }

void TsEdit::showWholeRange(qsizetype start, qsizetype end)
{
    setWholeCursorPosition(end);
    setWholeCursorPosition(start);
}

QString TsEdit::selectedText() const
{
    const auto [from, to] = m_model.selection();
    return m_model.text().toString(from, to);
}

int TsEdit::selectionStart() const { return m_model.hasSelection() ? int(m_model.selection().first) : -1; }

int TsEdit::selectionEnd() const { return m_model.hasSelection() ? int(m_model.selection().second) : -1; }

int TsEdit::selectionLength() const
{
    const auto [from, to] = m_model.selection();
    return int(to - from);
}

void TsEdit::showCall()
{
    showModel();
    announceCursor();
}

void TsEdit::insert(const QString& text)
{
    m_model.insert(text);
    showCall();
}

void TsEdit::del()
{
    m_model.del();
    showCall();
}

void TsEdit::backspace()
{
    m_model.backspace();
    showCall();
}

void TsEdit::deselect()
{
    m_model.deselect();
    showCall();
}

void TsEdit::moveCursorTo(qsizetype position, bool mark)
{
    commitComposition();
    m_model.moveCursor(position, mark);
    showCall();
}

void TsEdit::home(bool mark) { moveCursorTo(0, mark); }

void TsEdit::end(bool mark) { moveCursorTo(m_model.size(), mark); }

void TsEdit::cursorForward(bool mark, int steps)
{
    qsizetype to = m_model.cursor();
    for (; steps > 0; --steps)
        to = m_model.graphemeAfter(to);
    for (; steps < 0; ++steps)
        to = m_model.graphemeBefore(to);
    moveCursorTo(to, mark);
}

void TsEdit::cursorBackward(bool mark, int steps) { cursorForward(mark, -steps); }

void TsEdit::cursorWordForward(bool mark) { moveCursorTo(m_model.nextWordStop(m_model.cursor()), mark); }

void TsEdit::cursorWordBackward(bool mark) { moveCursorTo(m_model.previousWordStop(m_model.cursor()), mark); }

void TsEdit::clear()
{
    m_model.clear();
    showCall();
}

void TsEdit::selectAll()
{
    commitComposition();
    m_model.selectAll();
    showCall();
}

void TsEdit::undo()
{
    if (!isReadOnly())
        m_model.undo();
    showCall();
}

void TsEdit::redo()
{
    if (!isReadOnly())
        m_model.redo();
    showCall();
}

void TsEdit::cut()
{
    cutSelection();
    showCall();
}

void TsEdit::copy() const { copySelection(); }

void TsEdit::paste()
{
    pasteFrom(QClipboard::Clipboard);
    showCall();
}

void TsEdit::showModel(Shown shown)
{
    bool edited = false;
    bool place = false;
    for (const EditModel::Change& change : m_model.takeChanges()) {
        if (shown != Shown::NewText)
            announceChange(change.from, change.removed, change.inserted);
        const qsizetype removedEnd = change.from + change.removed.size();
        const qsizetype grown = change.inserted.size() - change.removed.size();
        if (change.from >= m_start && removedEnd <= m_end) {
            m_end += grown;
            edited = true;
        } else if (removedEnd <= m_start) {
            m_start += grown;
            m_end += grown;
        } else if (change.from < m_end) {
            place = true;
        }
    }
    if (shown == Shown::InWindow) {
        // What the line edit made should be what the model made; where it
        // is not, the model's stands.
        m_shownText = QLineEdit::text();
        edited = m_end - m_start != m_shownText.size() || !m_model.text().equals(m_start, m_shownText);
    }
    // Typing at either end of the text grows the window there, until it is
    // twice its size.
    const qsizetype size = m_model.size();
    const qsizetype cursor = m_model.cursor();
    const bool fits = !place && cursor >= m_start + (m_start > 0 ? kMargin : 0)
        && cursor <= m_end - (m_end < size ? kMargin : 0) && m_end - m_start <= 2 * kWindow
        && (size > kWindow || (m_start == 0 && m_end == size));
    if (!fits) {
        placeWindow();
        return;
    }
    if (edited)
        setWindowText(m_model.text().toString(m_start, m_end));
    showSelection();
}

void TsEdit::placeWindow()
{
    const PieceText& text = m_model.text();
    const qsizetype size = text.size();
    qsizetype start = 0;
    qsizetype end = size;
    if (size > kWindow) {
        start = std::clamp<qsizetype>(m_model.cursor() - kWindow / 2, 0, size - kWindow);
        end = start + kWindow;
        // Never between the halves of a surrogate pair.
        if (start > 0 && text.at(start).isLowSurrogate())
            --start;
        if (end < size && text.at(end).isLowSurrogate())
            ++end;
    }
    m_start = start;
    m_end = end;
    setWindowText(text.toString(start, end));
    showSelection();
}

void TsEdit::setWindowText(const QString& text)
{
    const Updating updating(this);
    if (QLineEdit::text() != text)
        QLineEdit::setText(text);
    m_shownText = QLineEdit::text();
}

std::pair<int, int> TsEdit::windowSelection() const
{
    const int cursor = QLineEdit::cursorPosition();
    if (!QLineEdit::hasSelectedText())
        return {cursor, cursor};
    const int start = QLineEdit::selectionStart();
    return {cursor, cursor == start ? QLineEdit::selectionEnd() : start};
}

void TsEdit::setWindowSelection(std::pair<int, int> selection)
{
    const auto [cursor, anchor] = selection;
    const Updating updating(this);
    if (anchor == cursor)
        QLineEdit::setCursorPosition(cursor);
    else
        QLineEdit::setSelection(anchor, cursor - anchor);
    // The line edit drops what is composed wherever its cursor is set. It
    // shows it again at the cursor, where only the window has moved; beside
    // a selection it cannot, and what is composed goes on unseen.
    if (m_preedit.isEmpty() || anchor != cursor)
        return;
    QInputMethodEvent composed(m_preedit, m_preeditAttributes);
    QLineEdit::inputMethodEvent(&composed);
}

void TsEdit::showSelection()
{
    const std::pair<int, int> shown(int(m_model.cursor() - m_start),
                                    int(std::clamp<qsizetype>(m_model.anchor() - m_start, 0, m_end - m_start)));
    if (windowSelection() != shown)
        setWindowSelection(shown);
    m_shown = shown;
}

void TsEdit::commitComposition()
{
    if (m_preedit.isEmpty())
        return;
    // The input method commits what it composes as an event of its own,
    // where it can; what is left composed goes.
    QGuiApplication::inputMethod()->commit();
    if (m_preedit.isEmpty())
        return;
    m_preedit.clear();
    setWindowSelection(windowSelection());
}

namespace {

// Where two texts differ: the length of what they begin with alike, and of
// the rest, what each has where the other has its own.
struct Difference
{
    qsizetype prefix = 0;
    QString removed;
    QString inserted;
};

Difference difference(const QString& before, const QString& after)
{
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return {prefix, before.sliced(prefix, before.size() - prefix - suffix),
            after.sliced(prefix, after.size() - prefix - suffix)};
}

} // namespace

void TsEdit::adoptWindow()
{
    if (m_updating > 0)
        return;
    const QString shown = QLineEdit::text();
    const bool kept = shown.constData() == m_shownText.constData() && shown.size() == m_shownText.size();
    if (!kept && (m_end - m_start != shown.size() || !m_model.text().equals(m_start, shown))) {
        // The line edit's own edit, made by a call from outside: a step of
        // the history of its own, as a paste is.
        const auto [prefix, removed, inserted] = difference(m_model.text().toString(m_start, m_end), shown);
        m_model.setSelection(m_start + prefix, removed.size());
        m_model.paste(inserted);
        // The cursor and the selection where the call left them.
        const auto [cursor, anchor] = windowSelection();
        m_model.select(m_start + anchor, m_start + cursor);
        showModel(Shown::InWindow);
    }
    m_shownText = QLineEdit::text();
    const auto [cursor, anchor] = windowSelection();
    if (std::pair(cursor, anchor) == m_shown)
        return;
    // A selection that reaches beyond the window shows from the window's
    // edge; where the line edit has kept that end, the selection keeps its
    // end beyond.
    qsizetype wholeAnchor = m_start + anchor;
    const qsizetype outer = m_model.anchor();
    if (cursor != anchor && anchor == m_shown.second && (outer < m_start || outer > m_end))
        wholeAnchor = outer;
    m_model.select(wholeAnchor, m_start + cursor);
    m_shown = {cursor, anchor};
    showModel();
}

void TsEdit::copySelection(QClipboard::Mode mode) const
{
    const auto [from, to] = m_model.selection();
    if (from < to && (mode == QClipboard::Clipboard || QGuiApplication::clipboard()->supportsSelection()))
        offerText(m_model.text().sliced(from, to), mode);
}

void TsEdit::cutSelection()
{
    if (!m_model.hasSelection())
        return;
    copySelection();
    m_model.del();
}

void TsEdit::cutLine(qsizetype from)
{
    m_model.setSelection(from, m_model.size());
    copySelection();
    m_model.del();
}

void TsEdit::pasteFrom(QClipboard::Mode mode) { m_model.paste(clipboardText(mode)); }

void TsEdit::deleteToWord(qsizetype stop, bool forward)
{
    // Newer line edits delete the selection where there is one, and
    // nothing where the cursor is at the word's stop; older ones extend the
    // selection to the stop and delete it, or else, forward, the next
    // character.
    if (!wordDeletionTakesSelection()) {
        m_model.moveCursor(stop, true);
        if (forward || m_model.hasSelection())
            m_model.del();
        return;
    }
    if (!m_model.hasSelection())
        m_model.moveCursor(stop, true);
    if (m_model.hasSelection())
        m_model.del();
}

namespace {

// Where the cursor keys take the cursor.
qsizetype lineStart(const EditModel&) { return 0; }
qsizetype lineEnd(const EditModel& model) { return model.size(); }
qsizetype nextCharacter(const EditModel& model) { return model.graphemeAfter(model.cursor()); }
qsizetype previousCharacter(const EditModel& model) { return model.graphemeBefore(model.cursor()); }
qsizetype nextWord(const EditModel& model) { return model.nextWordStop(model.cursor()); }
qsizetype previousWord(const EditModel& model) { return model.previousWordStop(model.cursor()); }
// Right and Left end a selection at its end and its start, except under
// Windows' keys, where they move from the cursor.
qsizetype right(const EditModel& model)
{
    return model.hasSelection() && arrowsEndSelection() ? model.selection().second : nextCharacter(model);
}
qsizetype left(const EditModel& model)
{
    return model.hasSelection() && arrowsEndSelection() ? model.selection().first : previousCharacter(model);
}

} // namespace

bool TsEdit::handleKey(QKeyEvent* event)
{
    // The keys the line edit binds, in the order it asks for them: each
    // moves the cursor (selecting, or not), or acts, and may edit, which a
    // read-only field does not. A move, and an act that begins with one,
    // first ends what an input method composes, as the line edit's moves do.
    struct Binding
    {
        QKeySequence::StandardKey key;
        bool selects = false;
        bool edits = false;
        bool moves = false;
        qsizetype (*moveTo)(const EditModel&) = nullptr;
        void (*act)(TsEdit& edit, const QKeyEvent& event) = nullptr;
    };
    static const Binding kBindings[] = {
        {.key = QKeySequence::Undo, .edits = true, .act = [](TsEdit& e, const QKeyEvent&) { e.m_model.undo(); }},
        {.key = QKeySequence::Redo, .edits = true, .act = [](TsEdit& e, const QKeyEvent&) { e.m_model.redo(); }},
        {.key = QKeySequence::SelectAll,
         .moves = true,
         .act = [](TsEdit& e, const QKeyEvent&) { e.m_model.selectAll(); }},
        {.key = QKeySequence::Copy, .act = [](TsEdit& e, const QKeyEvent&) { e.copySelection(); }},
        {.key = QKeySequence::Paste,
         .edits = true,
         .act =
             [](TsEdit& e, const QKeyEvent& key) {
                 const bool selection = key.key() == Qt::Key_Insert
                     && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                     && QGuiApplication::clipboard()->supportsSelection();
                 e.pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
             }},
        {.key = QKeySequence::Cut, .edits = true, .act = [](TsEdit& e, const QKeyEvent&) { e.cutSelection(); }},
        {.key = QKeySequence::DeleteEndOfLine,
         .edits = true,
         .moves = true,
         .act = [](TsEdit& e, const QKeyEvent&) { e.cutLine(e.m_model.cursor()); }},
        {.key = QKeySequence::MoveToStartOfLine, .moveTo = lineStart},
        {.key = QKeySequence::MoveToStartOfBlock, .moveTo = lineStart},
        {.key = QKeySequence::MoveToEndOfLine, .moveTo = lineEnd},
        {.key = QKeySequence::MoveToEndOfBlock, .moveTo = lineEnd},
        {.key = QKeySequence::SelectStartOfLine, .selects = true, .moveTo = lineStart},
        {.key = QKeySequence::SelectStartOfBlock, .selects = true, .moveTo = lineStart},
        {.key = QKeySequence::SelectEndOfLine, .selects = true, .moveTo = lineEnd},
        {.key = QKeySequence::SelectEndOfBlock, .selects = true, .moveTo = lineEnd},
        {.key = QKeySequence::MoveToNextChar, .moveTo = right},
        {.key = QKeySequence::SelectNextChar, .selects = true, .moveTo = nextCharacter},
        {.key = QKeySequence::MoveToPreviousChar, .moveTo = left},
        {.key = QKeySequence::SelectPreviousChar, .selects = true, .moveTo = previousCharacter},
        {.key = QKeySequence::MoveToNextWord, .moveTo = nextWord},
        {.key = QKeySequence::MoveToPreviousWord, .moveTo = previousWord},
        {.key = QKeySequence::SelectNextWord, .selects = true, .moveTo = nextWord},
        {.key = QKeySequence::SelectPreviousWord, .selects = true, .moveTo = previousWord},
        {.key = QKeySequence::Delete, .edits = true, .act = [](TsEdit& e, const QKeyEvent&) { e.m_model.del(); }},
        {.key = QKeySequence::DeleteEndOfWord,
         .edits = true,
         .moves = true,
         .act = [](TsEdit& e, const QKeyEvent&) { e.deleteToWord(nextWord(e.m_model), true); }},
        {.key = QKeySequence::DeleteStartOfWord,
         .edits = true,
         .moves = true,
         .act = [](TsEdit& e, const QKeyEvent&) { e.deleteToWord(previousWord(e.m_model), false); }},
        {.key = QKeySequence::DeleteCompleteLine,
         .edits = true,
         .moves = true,
         .act = [](TsEdit& e, const QKeyEvent&) { e.cutLine(0); }},
    };
    const auto binding = std::find_if(std::cbegin(kBindings), std::cend(kBindings),
                                      [event](const Binding& candidate) { return event->matches(candidate.key); });
    if (binding != std::cend(kBindings)) {
        const bool acts = !binding->edits || !isReadOnly();
        if (binding->moveTo || (binding->moves && acts))
            commitComposition();
        if (binding->moveTo)
            m_model.moveCursor(binding->moveTo(m_model), binding->selects);
        else if (acts)
            binding->act(*this, *event);
    } else if (event->key() == Qt::Key_Backspace) {
        // Ctrl with Backspace, where no binding takes it, deletes back to
        // the word's start, or else the character after the cursor.
        if (!isReadOnly() && event->modifiers() & Qt::ControlModifier) {
            commitComposition();
            m_model.moveCursor(previousWord(m_model), true);
            m_model.del();
        } else if (!isReadOnly()) {
            m_model.backspace();
        }
    } else if (!isReadOnly() && typesText(*event)) {
        m_model.insert(event->text());
        return true;
    } else {
        return false;
    }
    // As every key the line edit takes, the selection becomes the primary
    // selection, where the system has one.
    copySelection(QClipboard::Selection);
    return true;
}

bool TsEdit::event(QEvent* event)
{
    // As the line edit, no context menu while an input method composes; a
    // text dragged over it moves its cursor, which ends what is composed.
    if (event->type() == QEvent::ContextMenu && !m_preedit.isEmpty())
        return true;
    if ((event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) && !isReadOnly()
        && static_cast<QDragMoveEvent*>(event)->mimeData()->hasFormat(QStringLiteral("text/plain")))
        m_preedit.clear();
    if (m_inEvent == 0)
        adoptWindow();
    // The event may end the field: a deferred delete does, and so may what
    // a signal of its own starts.
    const QPointer<TsEdit> alive(this);
    ++m_inEvent;
    const bool handled = QLineEdit::event(event);
    if (!alive)
        return handled;
    --m_inEvent;
    if (m_inEvent == 0) {
        adoptWindow();
        announceCursor();
    }
    return handled;
}

void TsEdit::sendWindowAccessibleEvent(QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
        return;
    default:
        sendAccessibleEvent(event);
    }
}
void TsEdit::announceChange(qsizetype from, const PieceText& removed, const PieceText& inserted) const
{
    if (!QAccessible::isActive())
        return;
    auto* self = const_cast<TsEdit*>(this);
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent event(self, int(from), removed.toString());
        sendAccessibleEvent(&event);
    }
    if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(self, int(from), inserted.toString());
        sendAccessibleEvent(&event);
    }
}

void TsEdit::announceNewText(const QString& before) const
{
    if (!QAccessible::isActive())
        return;
    auto* self = const_cast<TsEdit*>(this);
    if (before.isEmpty()) {
        announceChange(0, {}, wholeText());
        return;
    }
    QAccessibleTextUpdateEvent event(self, 0, before, wholeText());
    sendAccessibleEvent(&event);
}

void TsEdit::announceCursor()
{
    if (!QAccessible::isActive())
        return;
    const auto [from, to] = wholeSelection();
    const qsizetype cursor = wholeCursorPosition();
    const std::pair<qsizetype, qsizetype> selection
        = from == to ? std::pair<qsizetype, qsizetype>(-1, -1) : std::pair<qsizetype, qsizetype>(from, to);
    if (selection != m_announcedSelection || (from != to && cursor != m_announcedCursor)) {
        QAccessibleTextSelectionEvent event(this, int(selection.first), int(selection.second));
        event.setCursorPosition(int(cursor));
        sendAccessibleEvent(&event);
    }
    if (cursor != m_announcedCursor && from == to) {
        QAccessibleTextCursorEvent event(this, int(cursor));
        sendAccessibleEvent(&event);
    }
    m_announcedSelection = selection;
    m_announcedCursor = cursor;
}

void TsEdit::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event)) {
        event->accept();
        showModel();
        return;
    }
    // The rest the line edit handles (Return, Escape, the direction
    // keys): of what it offers of the window as the primary selection, the
    // whole selection takes the place.
    const PrimaryWatch watch;
    QLineEdit::keyPressEvent(event);
    adoptWindow();
    if (watch.offered())
        copySelection(QClipboard::Selection);
}

QVariant TsEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImAbsolutePosition)
        return QVariant(int(wholeCursorPosition()));
    return QLineEdit::inputMethodQuery(query);
}

void TsEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The model makes the input method's edit of the whole text, and the
    // line edit the same in its window, where it shows what is composed;
    // the window then shows the model's. The input method counts the
    // selection it sets in the window it was told of. A selection that
    // reaches beyond the window goes first, so that the line edit finds
    // nothing selected to take away.
    const QString commit = event->commitString();
    const bool gettingInput
        = !commit.isEmpty() || event->preeditString() != m_preedit || event->replacementLength() > 0;
    std::optional<EditModel::InputMethodSelection> selection;
    QList<QInputMethodEvent::Attribute> shown;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Selection)
            selection = EditModel::InputMethodSelection{m_start + attribute.start, attribute.length};
        else
            shown.append(attribute);
    }
    const auto [from, to] = m_model.selection();
    if (gettingInput && from < to && (from < m_start || to > m_end)) {
        m_model.removeSelectedText();
        showModel();
    }
    m_model.inputMethodEdit(commit, event->replacementStart(), event->replacementLength(), gettingInput, selection);
    {
        const Updating updating(this);
        QLineEdit::inputMethodEvent(event);
    }
    m_preedit = event->preeditString();
    m_preeditAttributes = shown;
    showModel(Shown::InWindow);
}

void TsEdit::mousePressEvent(QMouseEvent* event)
{
    // A triple click selects all of the text; any button but the right one
    // makes it one, as the line edit times it.
    const bool tripleClick = event->button() != Qt::RightButton && m_tripleClickTimer.isActive()
        && (event->position().toPoint() - m_doubleClickedAt).manhattanLength()
            < QGuiApplication::styleHints()->startDragDistance();
    // The line edit hands a press on what is composed to the input method;
    // any other but the right button's moves its cursor, which ends it.
    const auto onComposition = [&] {
        const qsizetype into = cursorPositionAt(event->position().toPoint()) - QLineEdit::cursorPosition();
        return into >= 0 && into <= m_preedit.size();
    };
    const bool endsComposition = !m_preedit.isEmpty() && event->button() != Qt::RightButton && !onComposition();
    QLineEdit::mousePressEvent(event);
    if (endsComposition)
        m_preedit.clear();
    if (tripleClick) {
        m_model.selectAll();
        showModel();
    }
}

void TsEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the primary selection where the press put
    // the cursor.
    const bool selection = QGuiApplication::clipboard()->supportsSelection();
    if (event->button() == Qt::MiddleButton && selection && !isReadOnly()) {
        m_model.deselect();
        pasteFrom(QClipboard::Selection);
        showModel();
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    adoptWindow();
    if (event->button() == Qt::LeftButton)
        copySelection(QClipboard::Selection);
}

void TsEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The word is looked for in the whole text, where the line edit looks in
    // the window: a number of millions of digits is one word.
    const qsizetype at = headSize() + cursorPositionAt(event->position().toPoint());
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_preedit.clear();
    m_tripleClickTimer.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
    m_doubleClickedAt = event->position().toPoint();
    m_model.selectWordAt(at);
    showModel();
}

void TsEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_tripleClickTimer.timerId())
        m_tripleClickTimer.stop();
    if (event->timerId() == m_adoptTimer.timerId()) {
        m_adoptTimer.stop();
        adoptWindow();
        announceCursor();
    }
    QLineEdit::timerEvent(event);
}

void TsEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    // The line edit scrolls its text as it paints, by one rule at a time:
    // scrolled beyond the end of a text that has grown shorter than that
    // (as its window does where an undo takes back long typing), it shows
    // the text's end, and the cursor only at the next paint.
    if (!contentsRect().contains(cursorRect().center()))
        QLineEdit::paintEvent(event);
}

void TsEdit::focusInEvent(QFocusEvent* event)
{
    // Entered with the keyboard, the line edit selects all where nothing
    // is selected: all of the text.
    const bool selected = m_model.hasSelection();
    QLineEdit::focusInEvent(event);
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    if (byKeyboard && !selected) {
        // A move, which ends what is composed.
        m_preedit.clear();
        m_model.selectAll();
        showModel();
    }
}

void TsEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's actions act on the window alone; these act on the text.
    // The line edit names its actions by their captions alone.
    const auto redirect = [this, menu](const char* caption, bool enabled, auto act) {
        const QString shown = QLineEdit::tr(caption);
        for (QAction* action : menu->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) == shown) {
                QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, this, [this, act] {
                    act();
                    showCall();
                });
                action->setEnabled(enabled);
                return;
            }
        }
    };
    const bool editable = !isReadOnly();
    const bool selected = m_model.hasSelection();
    const auto [from, to] = m_model.selection();
    redirect("&Undo", editable && m_model.isUndoAvailable(), [this] { m_model.undo(); });
    redirect("&Redo", editable && m_model.isRedoAvailable(), [this] { m_model.redo(); });
    redirect("Cu&t", editable && selected, [this] { cutSelection(); });
    redirect("&Copy", selected, [this] { copySelection(); });
    redirect("&Paste", editable && !clipboardText(QClipboard::Clipboard).isEmpty(),
             [this] { pasteFrom(QClipboard::Clipboard); });
    redirect("Delete", editable && selected, [this] { m_model.deleteSelected(); });
    redirect("Select All", wholeSize() > 0 && (from > 0 || to < wholeSize()), [this] { m_model.selectAll(); });
    menu->popup(event->globalPos());
}

void TsEdit::dropEvent(QDropEvent* event)
{
    const QString dropped = event->mimeData()->text();
    if (dropped.isNull() || isReadOnly()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // As the line edit drops: at the place dropped on, where its own text
    // dropped onto itself comes out selected.
    if (event->source() == this && event->dropAction() == Qt::CopyAction)
        m_model.deselect();
    const qsizetype position = headSize() + cursorPositionAt(event->position().toPoint());
    const bool selected = m_model.hasSelection();
    const auto [oldStart, oldEnd] = m_model.selection();
    commitComposition();
    m_model.moveCursor(position);
    event->acceptProposedAction();
    m_model.insert(dropped);
    if (event->source() == this) {
        const qsizetype size = dropped.size();
        if (event->dropAction() == Qt::MoveAction && selected && position > oldStart && position <= oldEnd)
            m_model.setSelection(oldStart, size);
        else if (event->dropAction() == Qt::MoveAction && selected && position > oldEnd)
            m_model.setSelection(position - size, size);
        else
            m_model.setSelection(position, size);
    }
    showModel();
}

} // namespace kestrival::skin
