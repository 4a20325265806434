// SPDX-License-Identifier: MIT
#include "skin/ts_edit.h"

#include "skin/edit_clipboard.h"
#include "skin/text_pieces.h"
#include "skin/ts_edit_accessible.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStyleHints>

#include <algorithm>
#include <limits>
#include <optional>

namespace kestrival::skin {

namespace {

// The window moves once the cursor comes this near an edge beyond which
// more text waits, or once typing has made it twice as long as it should be.
constexpr qsizetype kMargin = TsEdit::kWindow / 4;

// What the undo steps may hold besides the latest, in characters: each
// holds the text it took away and the text it put in.
constexpr qsizetype kUndoCharacters = 30'000'000;

// What the window's stand-in for a deletion deletes, and the probe of what
// may join types: a control character, which nothing joins into one
// character with.
constexpr char16_t kStandIn = u'\u0001';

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
    // An edit of the window's own clears what an undone step could redo.
    connect(this, &QLineEdit::textEdited, this, [this] { m_redo.clear(); });
    // The line edit ends its selection on its own too: as the focus leaves,
    // or once its context menu has closed while the focus is elsewhere.
    connect(this, &QLineEdit::selectionChanged, this, &TsEdit::keepOuterAnchor);
    // Where the line edit moves its cursor on its own (its own menu's
    // actions, its calls made from outside), the whole text's cursor is
    // told of once that is done.
    const auto announceLater = [this] {
        if (QAccessible::isActive() && !m_announceTimer.isActive())
            m_announceTimer.start(0, this);
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, announceLater);
    connect(this, &QLineEdit::selectionChanged, this, announceLater);
}

QString TsEdit::wholeText() const
{
    if (!windowed())
        return QLineEdit::text();
    return wholePieces(0, wholeSize()).toString();
}

void TsEdit::setWholeText(const QString& text)
{
    const QString before = QAccessible::isActive() ? wholeText() : QString();
    m_undo.clear();
    m_redo.clear();
    m_joining = Joining::None;
    showWindow(text, text.size(), text.size());
    announceNewText(before);
    announceCursor();
}

void TsEdit::replaceWholeText(qsizetype from, qsizetype to, const QString& text)
{
    Q_ASSERT(from >= 0 && from <= to && to <= wholeSize());
    const QString before = QAccessible::isActive() ? wholeText() : QString();
    foldWindow();
    m_undo.clear();
    m_redo.clear();
    m_joining = Joining::None;
    m_text.replace(from, to, text);
    placeWindow(m_text.size(), m_text.size());
    announceNewText(before);
    announceCursor();
}

bool TsEdit::windowKept(const QString& shown) const
{
    return m_end - m_start == shown.size() && m_text.equals(m_start, shown);
}

void TsEdit::setWholeCursorPosition(qsizetype position)
{
    if (position > wholeSize())
        return;
    position = std::max<qsizetype>(position, 0);
    moveWindowTo(position, position);
    announceCursor();
}

void TsEdit::setWholeSelection(qsizetype start, qsizetype length)
{
    const qsizetype size = wholeSize();
    if (start < 0 || start > size)
        return;
    moveWindowTo(std::clamp<qsizetype>(start + length, 0, size), start, false);
    announceCursor();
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
    const int origin = cursor.center().x() - metrics.horizontalAdvance(shown.first(cursorPosition()));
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

qsizetype TsEdit::wholeSize() const { return headSize() + QLineEdit::text().size() + tailSize(); }

qsizetype TsEdit::wholeCursorPosition() const { return headSize() + cursorPosition(); }

qsizetype TsEdit::wholeAnchor() const
{
    if (m_outerAnchor)
        return *m_outerAnchor;
    if (!hasSelectedText())
        return wholeCursorPosition();
    const int start = selectionStart();
    return headSize() + (cursorPosition() == start ? selectionEnd() : start);
}

void TsEdit::showWindow(const PieceText& text, qsizetype cursor, qsizetype anchor)
{
    const Quiet quiet(this);
    m_text = text;
    m_start = m_end = 0;
    QLineEdit::setText(QString());
    placeWindow(cursor, anchor);
}

void TsEdit::foldWindow()
{
    keepWindowEdits();
    const QString shown = QLineEdit::text();
    if (!windowKept(shown))
        m_text.replace(m_start, m_end, shown);
    m_end = m_start + shown.size();
}

void TsEdit::placeWindow(qsizetype cursor, qsizetype anchor)
{
    const Quiet quiet(this);
    const qsizetype size = m_text.size();
    qsizetype start = 0;
    qsizetype end = size;
    if (size > kWindow) {
        start = std::clamp<qsizetype>(cursor - kWindow / 2, 0, size - kWindow);
        end = start + kWindow;
        // Never between the halves of a surrogate pair.
        if (start > 0 && m_text.at(start).isLowSurrogate())
            --start;
        if (end < size && m_text.at(end).isLowSurrogate())
            ++end;
    }
    m_start = start;
    m_end = end;
    const QString shown = m_text.toString(start, end);
    m_standIn = cursor == anchor && showWithStandIn(shown, int(cursor - start));
    if (m_standIn)
        return;
    m_joining = Joining::None;
    QLineEdit::setText(shown);
    select(anchor, cursor);
}

bool TsEdit::showWithStandIn(const QString& text, int at)
{
    if (m_joining == Joining::None || (m_joining == Joining::Insert && at == 0))
        return false;
    {
        const QSignalBlocker blocker(this);
        const QString standIn(kStandIn);
        switch (m_joining) {
        case Joining::Insert:
            // The last character typed, typed again.
            QLineEdit::setText(text.first(at - 1) + text.sliced(at));
            setCursorPosition(at - 1);
            insert(text.sliced(at - 1, 1));
            break;
        case Joining::Remove:
            QLineEdit::setText(text.first(at) + standIn + text.sliced(at));
            setCursorPosition(at + 1);
            backspace();
            break;
        case Joining::Delete:
            QLineEdit::setText(text.first(at) + standIn + text.sliced(at));
            setCursorPosition(at);
            del();
            break;
        case Joining::Any:
            QLineEdit::setText(text.first(at) + standIn + text.sliced(at));
            setSelection(at, 1);
            del();
            break;
        case Joining::None:
            break;
        }
        setModified(false);
    }
    Q_ASSERT(QLineEdit::text() == text && cursorPosition() == at);
    m_outerAnchor.reset();
    m_placedAt = at;
    emit textChanged(text);
    return true;
}

void TsEdit::select(qsizetype anchor, qsizetype cursor, bool breaks)
{
    const qsizetype start = headSize();
    const qsizetype shownAnchor = std::clamp<qsizetype>(anchor - start, 0, QLineEdit::text().size());
    m_outerAnchor.reset();
    if (shownAnchor != anchor - start)
        m_outerAnchor = anchor;
    if (shownAnchor == cursor - start && breaks) {
        setCursorPosition(int(cursor - start));
        return;
    }
    // A selection made by a move of the cursor starts a new group of the
    // line edit's history, as its own moves do.
    if (breaks)
        breakWindowHistory();
    setSelection(int(shownAnchor), int(cursor - shownAnchor - start));
}

void TsEdit::breakWindowHistory()
{
    // The line edit ends a group where its cursor moves, and only there.
    if (QLineEdit::text().isEmpty())
        return;
    const Shown now = shown();
    const QSignalBlocker blocker(this);
    setCursorPosition(now.cursor == 0 ? 1 : 0);
    showAgain(now);
}

void TsEdit::keepOuterAnchor()
{
    if (!m_outerAnchor)
        return;
    // Whatever moved the selection's anchor off the window's edge, or ended
    // the selection there, has replaced the selection or ended it.
    const int edge = *m_outerAnchor < headSize() ? 0 : int(QLineEdit::text().size());
    const bool kept
        = hasSelectedText() && (cursorPosition() == selectionStart() ? selectionEnd() : selectionStart()) == edge;
    if (!kept)
        m_outerAnchor.reset();
}

void TsEdit::afterChange()
{
    keepOuterAnchor();
    const qsizetype position = cursorPosition();
    const qsizetype shown = QLineEdit::text().size();
    if ((position < kMargin && headSize() > 0) || (shown - position < kMargin && tailSize() > 0) || shown > 2 * kWindow)
        moveWindow();
}

void TsEdit::moveWindow() { moveWindowTo(wholeCursorPosition(), wholeAnchor()); }

void TsEdit::moveWindowTo(qsizetype cursor, qsizetype anchor, bool breaks)
{
    // Within the window the line edit moves the cursor itself, and keeps
    // its own history.
    // Typing at either end of the text grows the window there, until it is
    // placed anew.
    const qsizetype start = headSize();
    const qsizetype end = start + QLineEdit::text().size();
    if (cursor >= start + (headSize() == 0 ? 0 : kMargin) && cursor <= end - (tailSize() == 0 ? 0 : kMargin)
        && end - start <= 2 * kWindow) {
        select(anchor, cursor, breaks);
        return;
    }
    const bool moved = cursor != wholeCursorPosition();
    foldWindow();
    m_joining = moved && breaks ? Joining::None : stillJoining();
    placeWindow(cursor, anchor);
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

// Where two texts differ: as the replacement of [from, to) of the first,
// where that was selected and the second is the first with it replaced;
// else the shortest difference. Typing a blank over a selection that ends
// in one differs the shortest way by a deletion alone.
Difference difference(const QString& before, const QString& after, qsizetype from = 0, qsizetype to = 0)
{
    const qsizetype kept = before.size() - (to - from);
    if (from < to && after.size() >= kept && QStringView(after).first(from) == QStringView(before).first(from)
        && QStringView(after).last(before.size() - to) == QStringView(before).sliced(to))
        return {from, before.sliced(from, to - from), after.sliced(from, after.size() - kept)};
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

TsEdit::Shown TsEdit::shown() const
{
    const int cursor = cursorPosition();
    if (!hasSelectedText())
        return {QLineEdit::text(), cursor, cursor};
    return {QLineEdit::text(), cursor, cursor == selectionStart() ? selectionEnd() : selectionStart()};
}

void TsEdit::showAgain(const Shown& state)
{
    if (state.anchor == state.cursor)
        setCursorPosition(state.cursor);
    else
        setSelection(state.anchor, state.cursor - state.anchor);
}

bool TsEdit::windowHasOwnEdits() const { return QLineEdit::isUndoAvailable() && (!m_standIn || isModified()); }

// Setting the window's text clears the line edit's own undo and redo; what
// they could undo and redo become steps of the edit's.
void TsEdit::keepWindowEdits()
{
    const Quiet quiet(this);
    keepWindowRedo();
    if (!windowHasOwnEdits())
        return;
    // The line edit's own undo takes its edits back in its own groups: each
    // group becomes a step of the edit's, which brings back what that undo
    // shows; then its redo brings them forward again. Its signals are held
    // back meanwhile.
    const QSignalBlocker blocker(this);
    QList<Shown> back{shown()};
    while (QLineEdit::isUndoAvailable()) {
        QLineEdit::undo();
        back.append(shown());
    }
    // Below the stand-in lies the text as the window was set.
    if (m_standIn)
        back.last() = {m_text.toString(m_start, m_end), m_placedAt, m_placedAt};
    for (qsizetype i = back.size() - 1; i > 0; --i) {
        const Shown& before = back[i];
        const Shown& after = back[i - 1];
        const auto [prefix, removed, inserted] = difference(
            before.text, after.text, std::min(before.cursor, before.anchor), std::max(before.cursor, before.anchor));
        // What the line edit's edit was, as far as what may join it goes.
        Joining joining = Joining::Insert;
        if (inserted.isEmpty() && !removed.isEmpty()) {
            const int selected = std::abs(before.cursor - before.anchor);
            if (selected == removed.size())
                joining = Joining::Any;
            else
                joining = after.cursor < std::min(before.cursor, before.anchor) ? Joining::Remove : Joining::Delete;
        }
        if (m_standIn && i == back.size() - 1) {
            // The edits the line edit joined to the stand-in join the latest
            // step; after a selection's deletion, they say what may follow.
            if (removed.isEmpty() && inserted.isEmpty())
                continue;
            joinToLatest(m_start + prefix, removed, inserted);
            if (m_joining == Joining::Any)
                m_joining = joining;
            continue;
        }
        keepUndoStep(
            {m_start + prefix, removed, inserted.size(), {}, m_start + before.cursor, m_start + before.anchor});
        m_joining = joining;
    }
    for (qsizetype i = 1; i < back.size(); ++i)
        QLineEdit::redo();
    showAgain(back.front());
}

void TsEdit::keepWindowRedo()
{
    const Quiet quiet(this);
    if (!QLineEdit::isRedoAvailable())
        return;
    const QSignalBlocker blocker(this);
    QList<QString> ahead{QLineEdit::text()};
    const Shown now = shown();
    while (QLineEdit::isRedoAvailable()) {
        QLineEdit::redo();
        ahead.append(QLineEdit::text());
    }
    // Undone again, each leaves the cursor as it was before the edit; the
    // next to redo comes last.
    for (qsizetype i = ahead.size() - 1; i > 0; --i) {
        QLineEdit::undo();
        const Shown before = shown();
        const auto [prefix, removed, inserted] = difference(ahead[i - 1], ahead[i]);
        m_redo.append(
            {m_start + prefix, removed, inserted.size(), inserted, m_start + before.cursor, m_start + before.anchor});
    }
    showAgain(now);
}

TsEdit::Joining TsEdit::stillJoining()
{
    const Quiet quiet(this);
    // The window's text is set again after this; the line edit's own undo
    // says whether an edit of the kind would join what came before.
    if (m_joining == Joining::None || hasSelectedText() || !QLineEdit::isUndoAvailable())
        return Joining::None;
    const QSignalBlocker blocker(this);
    const QString before = QLineEdit::text();
    switch (m_joining) {
    case Joining::Remove:
        if (cursorPosition() == 0)
            return Joining::None;
        backspace();
        break;
    case Joining::Delete:
        if (cursorPosition() == before.size())
            return Joining::None;
        del();
        break;
    default:
        insert(QString(kStandIn));
        break;
    }
    QLineEdit::undo();
    return QLineEdit::text() == before ? Joining::None : m_joining;
}

void TsEdit::joinToLatest(qsizetype from, const PieceText& removed, const PieceText& inserted)
{
    // Both as edits of the text as the latest step left it, m_text.
    Step& latest = m_undo.last();
    const qsizetype latestEnd = latest.from + latest.insertedSize;
    const qsizetype to = from + removed.size();
    const qsizetype start = std::min(latest.from, from);
    const qsizetype end = std::max(latestEnd, to);
    PieceText before = m_text.sliced(start, latest.from);
    before.append(latest.removed);
    before.append(m_text.sliced(latestEnd, end));
    latest.removed = std::move(before);
    latest.insertedSize = (from - start) + inserted.size() + (end - to);
    latest.from = start;
}

void TsEdit::keepUndoStep(Step step)
{
    m_undo.append(std::move(step));
    const auto size = [](const Step& kept) { return kept.removed.size() + kept.inserted.size(); };
    qsizetype kept = 0;
    for (const Step& older : std::as_const(m_undo))
        kept += size(older);
    while (m_undo.size() > 1 && kept > kUndoCharacters) {
        kept -= size(m_undo.front());
        m_undo.removeFirst();
    }
}

std::pair<qsizetype, qsizetype> TsEdit::wholeSelection() const
{
    return std::minmax(wholeCursorPosition(), wholeAnchor());
}

void TsEdit::replaceSelection(const PieceText& inserted, Joining joining, bool mayJoin)
{
    const auto [from, to] = wholeSelection();
    replaceRange(from, to, inserted, joining, mayJoin);
}

void TsEdit::replaceRange(qsizetype from, qsizetype to, const PieceText& inserted, Joining joining, bool mayJoin)
{
    replaceRange(from, to, inserted, wholeCursorPosition(), wholeAnchor(), joining, mayJoin);
}

void TsEdit::replaceRange(qsizetype from, qsizetype to, const PieceText& inserted, qsizetype undoneCursor,
                          qsizetype undoneAnchor, Joining joining, bool mayJoin)
{
    if (from == to && inserted.isEmpty())
        return;
    foldWindow();
    const PieceText removed = m_text.sliced(from, to);
    // An edit that the line edit starts without a break joins the latest
    // step where that ends with the same kind of edit.
    if (mayJoin && (m_joining == joining || m_joining == Joining::Any) && stillJoining() != Joining::None)
        joinToLatest(from, removed, inserted);
    else
        keepUndoStep({from, removed, inserted.size(), {}, undoneCursor, undoneAnchor});
    m_joining = joining;
    putIn(from, to, inserted);
}

void TsEdit::joinLatestStep(qsizetype from, qsizetype to, const PieceText& inserted)
{
    // Only where nothing came between, and where it falls within what the
    // latest step put in.
    if (windowHasOwnEdits() || m_undo.isEmpty() || from < m_undo.last().from
        || to > m_undo.last().from + m_undo.last().insertedSize) {
        replaceRange(from, to, inserted, Joining::Insert);
        return;
    }
    foldWindow();
    Step& latest = m_undo.last();
    latest.insertedSize += inserted.size() - (to - from);
    m_joining = Joining::Insert;
    putIn(from, to, inserted);
}

void TsEdit::putIn(qsizetype from, qsizetype to, const PieceText& inserted)
{
    m_redo.clear();
    announceChange(from, m_text.sliced(from, to), inserted);
    m_text.replace(from, to, inserted);
    placeWindow(from + inserted.size(), from + inserted.size());
}

bool TsEdit::paste(QClipboard::Mode mode)
{
    const PieceText pasted = clipboardText(mode);
    const qsizetype selected = std::abs(wholeCursorPosition() - wholeAnchor());
    if (!windowed() && wholeSize() - selected + pasted.size() <= kWindow)
        return false;
    if (!pasted.isEmpty() || selected > 0)
        replaceSelection(pasted, Joining::None);
    return true;
}

QString TsEdit::wholePart(qsizetype from, qsizetype to) const { return wholePieces(from, to).toString(); }

PieceText TsEdit::wholePieces(qsizetype from, qsizetype to) const
{
    const QString shown = QLineEdit::text();
    if (windowKept(shown))
        return m_text.sliced(from, to);
    // As foldWindow() makes it, without the history.
    PieceText whole = m_text;
    whole.replace(m_start, m_end, shown);
    return whole.sliced(from, to);
}

void TsEdit::copyRange(qsizetype from, qsizetype to) const
{
    if (from < to)
        offerText(wholePieces(from, to), QClipboard::Clipboard);
}

void TsEdit::copySelection() const
{
    const auto [from, to] = wholeSelection();
    copyRange(from, to);
}

void TsEdit::selectWhole()
{
    // The line edit selects all from the start to the end, a move of the
    // cursor even where it was at the end: what follows joins nothing.
    breakWindowHistory();
    moveWindowTo(wholeSize(), 0);
}

void TsEdit::undoEdit()
{
    if (windowHasOwnEdits()) {
        if (!m_standIn) {
            undoInWindow(false);
            afterChange();
            return;
        }
        // Where the line edit joined the window's first edits to the
        // stand-in, its undo takes that back too: those edits are a part of
        // the latest step, and go back with it.
        bool reachedStandIn = false;
        {
            const QSignalBlocker blocker(this);
            const QString before = QLineEdit::text();
            {
                const Quiet quiet(this);
                QLineEdit::undo();
                reachedStandIn = !QLineEdit::isUndoAvailable();
                if (reachedStandIn)
                    QLineEdit::redo();
            }
            if (!reachedStandIn)
                announceWindowChange(before);
        }
        if (!reachedStandIn) {
            emit textChanged(QLineEdit::text());
            afterChange();
            return;
        }
    }
    if (!m_undo.isEmpty()) {
        if (auto step = takeBack(m_undo, false))
            m_redo.append(std::move(*step));
    }
}

void TsEdit::redoEdit()
{
    if (QLineEdit::isRedoAvailable()) {
        undoInWindow(true);
        // The line edit's redo of a deletion may select from before the
        // text's start, where it noted no selection; that ends here.
        if (hasSelectedText() && selectionStart() < 0)
            setCursorPosition(cursorPosition());
        afterChange();
    } else if (!m_redo.isEmpty()) {
        if (auto step = takeBack(m_redo, true))
            keepUndoStep(std::move(*step));
    }
}

void TsEdit::undoInWindow(bool redo)
{
    const QString before = QLineEdit::text();
    {
        const Quiet quiet(this);
        if (redo)
            QLineEdit::redo();
        else
            QLineEdit::undo();
    }
    announceWindowChange(before);
}

void TsEdit::announceWindowChange(const QString& before) const
{
    const auto [prefix, removed, inserted] = difference(before, QLineEdit::text());
    announceChange(headSize() + prefix, removed, inserted);
}

// As the line edit's undo does, a step brings back the selection too.
std::optional<TsEdit::Step> TsEdit::takeBack(QList<Step>& steps, bool redo)
{
    // The window's edits join the history, and may join its latest step.
    foldWindow();
    Step step = steps.takeLast();
    const qsizetype now = redo ? step.removed.size() : step.insertedSize;
    if (!redo)
        step.joining = m_joining;
    m_joining = redo ? step.joining : Joining::None;
    // A text set through the line edit itself leaves a history that no
    // longer fits it.
    if (step.from + now > m_text.size()) {
        m_undo.clear();
        m_redo.clear();
        placeWindow(wholeCursorPosition(), wholeAnchor());
        return std::nullopt;
    }
    if (redo) {
        announceChange(step.from, step.removed, step.inserted);
        m_text.replace(step.from, step.from + now, step.inserted);
        step.inserted = {};
    } else {
        step.inserted = m_text.sliced(step.from, step.from + now);
        announceChange(step.from, step.inserted, step.removed);
        m_text.replace(step.from, step.from + now, step.removed);
    }
    if (!redo) {
        placeWindow(step.cursor, step.anchor);
    } else if (!steps.isEmpty()) {
        // As the line edit's redo: where the cursor was when the next step
        // began, or else at the step's end.
        placeWindow(steps.last().cursor, steps.last().anchor);
    } else {
        const qsizetype end = step.from + step.insertedSize;
        placeWindow(end, end);
    }
    return step;
}

qsizetype TsEdit::wordStartBefore(qsizetype position) const
{
    const QString shown = QLineEdit::text();
    return TextPieces(m_text, m_start, m_end, shown).previousWordStop(position);
}

qsizetype TsEdit::wordStartAfter(qsizetype position) const
{
    const QString shown = QLineEdit::text();
    return TextPieces(m_text, m_start, m_end, shown).nextWordStop(position);
}

bool TsEdit::handleKey(QKeyEvent* event)
{
    if (event == QKeySequence::Undo) {
        undoEdit();
        return true;
    }
    if (event == QKeySequence::Redo) {
        redoEdit();
        return true;
    }
    if (event == QKeySequence::Paste) {
        const bool selection = event->key() == Qt::Key_Insert
            && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
            && QGuiApplication::clipboard()->supportsSelection();
        return paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
    }
    if (!windowed())
        return false;
    // The rest reach beyond the window, or else go to the line edit: each
    // kind of key is asked in turn.
    KeyState key{event, wholeCursorPosition(), wholeAnchor(), wholeSize(), m_outerAnchor.has_value()};
    return lineKey(key) || characterKey(key) || wordMoveKey(key) || deletionKey(key) || typingOverSelection(key);
}

qsizetype TsEdit::KeyState::wordStartBefore(const TsEdit& edit)
{
    if (!before)
        before = edit.wordStartBefore(cursor);
    return *before;
}

qsizetype TsEdit::KeyState::wordStartAfter(const TsEdit& edit)
{
    if (!after)
        after = edit.wordStartAfter(cursor);
    return *after;
}

void TsEdit::moveKeyTo(const KeyState& key, qsizetype position, bool keepAnchor)
{
    moveWindowTo(position, keepAnchor ? key.anchor : position);
}

bool TsEdit::lineKey(const KeyState& key)
{
    QKeyEvent* event = key.event;
    if (event == QKeySequence::SelectAll) {
        selectWhole();
    } else if (event == QKeySequence::Copy && key.outer) {
        copySelection();
    } else if (event == QKeySequence::Cut && key.outer) {
        copySelection();
        replaceSelection({});
    } else if (event == QKeySequence::DeleteEndOfLine) {
        // The line edit selects from the cursor to the end, copies that and
        // deletes it: at the end, that ends the selection and nothing else.
        // Undone, that selection comes back.
        moveKeyTo(key, key.cursor, false);
        copyRange(key.cursor, key.end);
        replaceRange(key.cursor, key.end, {}, key.end, key.cursor, Joining::Any);
    } else if (event == QKeySequence::DeleteCompleteLine) {
        copyRange(0, key.end);
        replaceRange(0, key.end, {}, key.end, 0, Joining::Any);
    } else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock) {
        moveKeyTo(key, 0, false);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) {
        moveKeyTo(key, key.end, false);
    } else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock) {
        moveKeyTo(key, 0, true);
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) {
        moveKeyTo(key, key.end, true);
    } else {
        return false;
    }
    return true;
}

bool TsEdit::characterKey(const KeyState& key)
{
    QKeyEvent* event = key.event;
    const bool previous = event == QKeySequence::MoveToPreviousChar || event == QKeySequence::SelectPreviousChar;
    const bool selects = event == QKeySequence::SelectNextChar || event == QKeySequence::SelectPreviousChar;
    const bool moves = event == QKeySequence::MoveToNextChar || event == QKeySequence::MoveToPreviousChar;
    if (!moves && !selects)
        return false;
    const QString shown = QLineEdit::text();
    const TextPieces text(m_text, m_start, m_end, shown);
    const auto character = [&] { return previous ? text.graphemeBefore(key.cursor) : text.graphemeAfter(key.cursor); };
    if (moves && key.outer) {
        // The line edit ends a selection at its start or its end, which
        // lies beyond the window; under Windows' keys it moves from the
        // cursor, a character, which may reach beyond it too.
        if (arrowsEndSelection())
            moveKeyTo(key, previous ? std::min(key.cursor, key.anchor) : std::max(key.cursor, key.anchor), false);
        else
            moveKeyTo(key, character(), false);
        return true;
    }
    // Where the key takes the cursor, if that lies beyond the window: a
    // character of many code points (a letter with a long run of marks) may
    // reach past its edge, of which the line edit sees a part. Left and
    // Right move from the cursor where nothing is selected, or where they
    // do not end a selection.
    if (moves && key.cursor != key.anchor && arrowsEndSelection())
        return false;
    const qsizetype to = character();
    if (to >= headSize() && to <= headSize() + shown.size())
        return false;
    moveKeyTo(key, to, selects);
    return true;
}

bool TsEdit::wordMoveKey(KeyState& key)
{
    QKeyEvent* event = key.event;
    const bool previous = event == QKeySequence::MoveToPreviousWord || event == QKeySequence::SelectPreviousWord;
    const bool next = event == QKeySequence::MoveToNextWord || event == QKeySequence::SelectNextWord;
    const bool selects = event == QKeySequence::SelectPreviousWord || event == QKeySequence::SelectNextWord;
    // Within the window, the line edit moves by words itself.
    if (previous && headSize() > 0 && key.wordStartBefore(*this) < headSize()) {
        moveKeyTo(key, key.wordStartBefore(*this), selects);
        return true;
    }
    if (next && tailSize() > 0 && key.wordStartAfter(*this) > key.end - tailSize()) {
        moveKeyTo(key, key.wordStartAfter(*this), selects);
        return true;
    }
    return false;
}

std::optional<qsizetype> TsEdit::deletedBeyondWindow(const KeyState& key) const
{
    if (key.cursor != key.anchor)
        return std::nullopt;
    const QString shown = QLineEdit::text();
    const qsizetype to = TextPieces(m_text, m_start, m_end, shown).graphemeAfter(key.cursor);
    if (to <= headSize() + shown.size())
        return std::nullopt;
    return to;
}

bool TsEdit::deletionKey(KeyState& key)
{
    QKeyEvent* event = key.event;
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool ctrlBackspace = backspace && event->modifiers() & Qt::ControlModifier;
    const bool shiftBackspace = ctrlBackspace && !event->matches(QKeySequence::DeleteStartOfWord);
    const bool startOfWord = event == QKeySequence::DeleteStartOfWord;
    const bool endOfWord = event == QKeySequence::DeleteEndOfWord;
    if ((startOfWord || endOfWord) && key.cursor != key.anchor && wordDeletionTakesSelection()) {
        // Inside the window, the line edit deletes the selection itself.
        if (!key.outer)
            return false;
        replaceSelection({});
        return true;
    }
    if ((startOfWord || ctrlBackspace)
        && (key.outer || key.wordStartBefore(*this) < headSize()
            || (shiftBackspace && key.wordStartBefore(*this) == key.cursor && deletedBeyondWindow(key)))) {
        deleteToWord(key, key.wordStartBefore(*this), shiftBackspace);
        return true;
    }
    if (endOfWord && (key.outer || key.wordStartAfter(*this) > key.end - tailSize())) {
        deleteToWord(key, key.wordStartAfter(*this), false);
        return true;
    }
    if (key.outer && (event == QKeySequence::Delete || backspace)) {
        replaceSelection({});
        return true;
    }
    if (event == QKeySequence::Delete) {
        if (const auto last = deletedBeyondWindow(key)) {
            replaceRange(key.cursor, *last, {}, Joining::Delete, true);
            return true;
        }
    }
    return false;
}

void TsEdit::deleteToWord(const KeyState& key, qsizetype position, bool shiftBackspace)
{
    // The line edit moves the cursor to the word's end, keeping the anchor,
    // and deletes what is then selected; undone, that comes back selected.
    // Where nothing is then selected, Ctrl+Delete and Ctrl+Shift+Backspace
    // delete the character after the cursor, as Delete does.
    const qsizetype from = std::min(position, key.anchor);
    qsizetype to = std::max(position, key.anchor);
    Joining joining = Joining::Any;
    if (from == to
        && (shiftBackspace || (key.event->matches(QKeySequence::DeleteEndOfWord) && !wordDeletionTakesSelection()))) {
        const QString shown = QLineEdit::text();
        to = TextPieces(m_text, m_start, m_end, shown).graphemeAfter(from);
        joining = Joining::Delete;
    }
    if (from == to) {
        moveKeyTo(key, position, false);
        return;
    }
    replaceRange(from, to, {}, position, key.anchor, joining, joining == Joining::Delete);
}

bool TsEdit::typingOverSelection(const KeyState& key)
{
    // Typing replaces the whole selection, where it reaches beyond the
    // window.
    if (!key.outer || !typesText(*key.event))
        return false;
    replaceSelection(key.event->text());
    return true;
}

bool TsEdit::event(QEvent* event)
{
    const bool handled = QLineEdit::event(event);
    announceCursor();
    return handled;
}

void TsEdit::sendWindowAccessibleEvent(QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        if (m_quiet == 0)
            announceChange(headSize() + inserted->changePosition(), {}, inserted->textInserted());
        return;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        if (m_quiet == 0)
            announceChange(headSize() + removed->changePosition(), removed->textRemoved(), {});
        return;
    }
    case QAccessible::TextUpdated: {
        if (m_quiet > 0)
            return;
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        QAccessibleTextUpdateEvent whole(this, int(headSize()) + updated->changePosition(), updated->textRemoved(),
                                         updated->textInserted());
        sendAccessibleEvent(&whole);
        return;
    }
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
    // Every key the line edit takes offers the selection, where there is
    // one, as the primary selection; of what it offers of the window, the
    // whole selection takes the place.
    const PrimaryWatch watch;
    if (handleKey(event)) {
        event->accept();
        offerSelection();
        return;
    }
    QLineEdit::keyPressEvent(event);
    afterChange();
    if (watch.offered())
        offerSelection();
}

void TsEdit::offerSelection() const
{
    const auto [from, to] = wholeSelection();
    if (from != to && QGuiApplication::clipboard()->supportsSelection())
        offerText(wholePieces(from, to), QClipboard::Selection);
}

QVariant TsEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImAbsolutePosition)
        return QVariant(int(wholeCursorPosition()));
    return QLineEdit::inputMethodQuery(query);
}

void TsEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // What an input method composes or commits replaces the selection, as
    // in the line edit: all of it, where it reaches beyond the window, and
    // in one step of the history with what is committed in its place.
    const QString commit = event->commitString();
    if (m_outerAnchor && (!commit.isEmpty() || !event->preeditString().isEmpty())) {
        replaceSelection({});
        m_composingOverSelection = true;
    }
    if (m_composingOverSelection && !commit.isEmpty()) {
        m_composingOverSelection = false;
        QInputMethodEvent rest(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&rest);
        const qsizetype at = wholeCursorPosition();
        joinLatestStep(at, at, commit);
        event->accept();
        return;
    }
    if (event->preeditString().isEmpty())
        m_composingOverSelection = false;
    QLineEdit::inputMethodEvent(event);
    afterChange();
}

void TsEdit::mousePressEvent(QMouseEvent* event)
{
    // A triple click selects all of the window: that is, all of the text.
    // Any button but the right one makes it one; the right one leaves the
    // selection as it is.
    const bool tripleClick = event->button() != Qt::RightButton && m_tripleClickTimer.isActive()
        && (event->position().toPoint() - m_doubleClickedAt).manhattanLength()
            < QGuiApplication::styleHints()->startDragDistance();
    QLineEdit::mousePressEvent(event);
    if (tripleClick && windowed())
        selectWhole();
    else
        afterChange();
}

void TsEdit::mouseMoveEvent(QMouseEvent* event)
{
    QLineEdit::mouseMoveEvent(event);
    afterChange();
}

void TsEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection where the press put the cursor.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        select(wholeCursorPosition(), wholeCursorPosition());
        if (paste(QClipboard::Selection))
            return;
    }
    const PrimaryWatch watch;
    QLineEdit::mouseReleaseEvent(event);
    afterChange();
    if (watch.offered())
        offerSelection();
}

void TsEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The word is looked for in the whole text, where the line edit looks in
    // the window: a number of millions of digits is one word.
    const qsizetype at = headSize() + cursorPositionAt(event->position().toPoint());
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_tripleClickTimer.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
        m_doubleClickedAt = event->position().toPoint();
    }
    if (!windowed() || event->button() != Qt::LeftButton) {
        afterChange();
        return;
    }
    const QString shown = QLineEdit::text();
    const auto [start, end] = TextPieces(m_text, m_start, m_end, shown).wordAt(at);
    moveWindowTo(end, start);
}

void TsEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_tripleClickTimer.timerId())
        m_tripleClickTimer.stop();
    if (event->timerId() == m_announceTimer.timerId()) {
        m_announceTimer.stop();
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
    QLineEdit::focusInEvent(event);
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    if (byKeyboard && windowed() && selectedText().size() == QLineEdit::text().size())
        selectWhole();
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
                    announceCursor();
                });
                action->setEnabled(enabled);
                return;
            }
        }
    };
    const bool undoable = QLineEdit::isUndoAvailable() || !m_undo.isEmpty();
    const bool redoable = QLineEdit::isRedoAvailable() || !m_redo.isEmpty();
    const bool pastable = !clipboardText(QClipboard::Clipboard).isEmpty();
    redirect("&Undo", undoable, [this] { undoEdit(); });
    redirect("&Redo", redoable, [this] { redoEdit(); });
    redirect("&Paste", pastable, [this] {
        if (!paste(QClipboard::Clipboard))
            QLineEdit::paste();
    });
    if (windowed()) {
        const bool selected = wholeCursorPosition() != wholeAnchor();
        redirect("Cu&t", selected, [this] {
            copySelection();
            replaceSelection({});
        });
        redirect("&Copy", selected, [this] { copySelection(); });
        redirect("Delete", selected, [this] { replaceSelection({}, Joining::None); });
        const auto [from, to] = wholeSelection();
        redirect("Select All", wholeSize() > 0 && (from > 0 || to < wholeSize()), [this] { selectWhole(); });
    }
    menu->popup(event->globalPos());
}

void TsEdit::dragMoveEvent(QDragMoveEvent* event)
{
    // The line edit shows where a drop would go by moving its cursor there,
    // which ends the selection.
    QLineEdit::dragMoveEvent(event);
    afterChange();
}

void TsEdit::dropEvent(QDropEvent* event)
{
    const QString dropped = event->mimeData()->text();
    if (!windowed() && wholeSize() + dropped.size() <= kWindow) {
        QLineEdit::dropEvent(event);
        afterChange();
        return;
    }
    // Into a long text, or a long text dropped: inserted where it is
    // dropped, and kept where it came from.
    const qsizetype position = headSize() + cursorPositionAt(event->position().toPoint());
    select(position, position);
    replaceSelection(dropped, Joining::Insert, true);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace kestrival::skin
