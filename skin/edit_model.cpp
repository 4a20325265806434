// SPDX-License-Identifier: MIT
#include "skin/edit_model.h"

#include "skin/text_pieces.h"

#include <algorithm>

namespace kestrival::skin {

// Edits one text held in pieces and records the work in two places: addEntry notes it in m_history
// for undo and redo, and replace logs it in m_changes for takeChanges. New edits pass through
// removeAt or internalInsert, which add the entry before the text changes. Undo, redo and setText
// call replace directly, so they are logged as changes without adding entries. m_undoState divides
// done entries from undone ones, and separate() merely raises a flag that the next addEntry turns
// into a Separator. The ends of an empty selection need not match the cursor, so hasSelection() is
// asked before they are read.
qsizetype EditModel::anchor() const
{
    if (!hasSelection())
        return m_cursor;
    return m_cursor == m_selectionStart ? m_selectionEnd : m_selectionStart;
}

std::pair<qsizetype, qsizetype> EditModel::selection() const
{
    if (!hasSelection())
        return {m_cursor, m_cursor};
    return {m_selectionStart, m_selectionEnd};
}

void EditModel::setText(const PieceText& text)
{
    // Goes through replace so that takeChanges() reports the old text as removed and the new one
    // as inserted, though the history is emptied below.
    replace(0, m_text.size(), text);
    m_cursor = m_text.size();
    deselect();
    m_history.clear();
    m_undoState = 0;
    m_historyCharacters = 0;
}

void EditModel::moveCursor(qsizetype position, bool mark)
{
    if (position != m_cursor)
        separate();
    if (mark) {
        // The anchor is derived from the cursor, so it has to be read before m_cursor changes.
        const qsizetype from = anchor();
        m_selectionStart = std::min(from, position);
        m_selectionEnd = std::max(from, position);
    } else {
        deselect();
    }
    m_cursor = position;
}

void EditModel::select(qsizetype anchor, qsizetype cursor)
{
    if (cursor != m_cursor)
        separate();
    m_selectionStart = std::min(anchor, cursor);
    m_selectionEnd = std::max(anchor, cursor);
    if (anchor == cursor)
        deselect();
    m_cursor = cursor;
}

// With 10 characters, start 8 and length 5 select 8 to 10 with the cursor at 10; start 3 and
// length -5 select 0 to 3 with the cursor at 0.
void EditModel::setSelection(qsizetype start, qsizetype length)
{
    if (start < 0 || start > m_text.size())
        return;
    if (length > 0) {
        m_selectionStart = start;
        m_selectionEnd = std::min(start + length, m_text.size());
        m_cursor = m_selectionEnd;
    } else if (length < 0) {
        m_selectionStart = std::max<qsizetype>(start + length, 0);
        m_selectionEnd = start;
        m_cursor = m_selectionStart;
    } else {
        deselect();
        m_cursor = start;
    }
}

void EditModel::selectAll()
{
    // From the start, a move to the end: that ends the group, even where the
    // cursor was at the end.
    m_cursor = 0;
    deselect();
    moveCursor(m_text.size(), true);
}

void EditModel::selectWordAt(qsizetype position)
{
    const TextPieces pieces(m_text, 0, 0, {});
    const auto [start, end] = pieces.wordAt(position);
    // The unmarked move clears the old selection, which makes start the anchor for the marked move
    // after it.
    moveCursor(start);
    moveCursor(end, true);
}

void EditModel::insert(const PieceText& text)
{
    removeSelectedText();
    internalInsert(text);
}

void EditModel::backspace()
{
    if (hasSelection()) {
        removeSelectedText();
        return;
    }
    if (m_cursor == 0)
        return;
    qsizetype from = m_cursor - 1;
    // With the cursor at 3 behind a surrogate pair at 1 and 2, from steps back to 1, so both units
    // go and no half of the pair stays.
    if (from > 0 && m_text.at(from).isLowSurrogate() && m_text.at(from - 1).isHighSurrogate())
        --from;
    removeAt(from, m_cursor - from, Kind::Remove);
    m_cursor = from;
}

void EditModel::del()
{
    if (hasSelection()) {
        removeSelectedText();
        return;
    }
    // Where there is no grapheme after the cursor the count is zero, and removeAt then adds no
    // entry.
    removeAt(m_cursor, graphemeAfter(m_cursor) - m_cursor, Kind::Delete);
}

void EditModel::removeSelectedText()
{
    if (!hasSelection())
        return;
    separate();
    // This entry comes after the separator and before the removal, so one undo puts the text back,
    // restores the selection and then stops.
    addEntry({Kind::SetSelection, m_cursor, {}, m_selectionStart, m_selectionEnd});
    // Undone, a removal with the cursor at the selection's start brings the
    // cursor back there, the other at its end: the entry before restores
    // the selection either way.
    const Kind kind = m_cursor < m_selectionEnd ? Kind::DeleteSelection : Kind::RemoveSelection;
    const qsizetype start = m_selectionStart;
    const qsizetype end = m_selectionEnd;
    removeAt(start, end - start, kind);
    // For a selection from 2 to 6, a cursor at 4 or 6 lands on 2, and one at 9 moves to 5.
    if (m_cursor > start)
        m_cursor -= std::min(m_cursor, end) - start;
    deselect();
}

void EditModel::paste(const PieceText& text)
{
    if (text.isEmpty() && !hasSelection())
        return;
    separate();
    insert(text);
    // Without this second separator, typing right after the paste would join its entry and be
    // undone with it.
    separate();
}

void EditModel::deleteSelected()
{
    if (!hasSelection())
        return;
    removeSelectedText();
    separate();
}

void EditModel::clear()
{
    // The cursor stays where it was, and removeSelectedText brings it to 0. In an empty text
    // nothing is selected, so no entry is added.
    m_selectionStart = 0;
    m_selectionEnd = m_text.size();
    removeSelectedText();
    separate();
}

void EditModel::inputMethodEdit(const QString& commit, qsizetype replacementStart, qsizetype replacementLength,
                                bool gettingInput, std::optional<InputMethodSelection> selection)
{
    if (gettingInput)
        removeSelectedText();
    // Where the cursor ends where nothing is committed.
    qsizetype after = m_cursor;
    // Only the part of the replaced range before the cursor pulls it back: at cursor 5, start -3
    // and length 2 give 3. A range starting after the cursor leaves it alone.
    if (replacementStart <= 0)
        after += commit.size() - std::min(-replacementStart, replacementLength);
    m_cursor = std::clamp<qsizetype>(m_cursor + replacementStart, 0, m_text.size());
    if (replacementLength > 0) {
        m_selectionStart = m_cursor;
        m_selectionEnd = std::min(m_cursor + replacementLength, m_text.size());
        removeSelectedText();
    }
    if (!commit.isEmpty())
        internalInsert(commit);
    else
        m_cursor = std::clamp<qsizetype>(after, 0, m_text.size());
    if (!selection)
        return;
    m_cursor = std::clamp<qsizetype>(selection->start + selection->length, 0, m_text.size());
    // A negative length puts the cursor before the start: start 5 and length -3 give cursor 2, and
    // the swap below orders the ends as 2 and 5.
    m_selectionStart = std::clamp<qsizetype>(selection->start, 0, m_text.size());
    m_selectionEnd = m_cursor;
    if (m_selectionEnd < m_selectionStart)
        std::swap(m_selectionStart, m_selectionEnd);
    if (selection->length == 0)
        deselect();
}

// The comparisons here and in redoStopsAt depend on the order of Kind: Separator, Insert, Remove
// and Delete must stay below RemoveSelection, and the other kinds from it on.
bool EditModel::undoStopsAt(Kind done, Kind next)
{
    // Typing, Backspace and Delete are groups of their own kind; a selection's
    // removal and what follows it are one group, which began at a separator.
    return next != done && next < Kind::RemoveSelection && (done < Kind::RemoveSelection || next == Kind::Separator);
}

// A redo runs on through the separator after its group, which sets the noted cursor, and stops
// before the entry that follows. A selection's note or removal never stops it, so the typing that
// replaced the selection comes back in the same step.
bool EditModel::redoStopsAt(Kind done, Kind next)
{
    return next != done && done < Kind::RemoveSelection && next != Kind::Separator
        && (next < Kind::RemoveSelection || done == Kind::Separator);
}

void EditModel::undo()
{
    if (!isUndoAvailable())
        return;
    deselect();
    while (m_undoState > 0) {
        // The entry stays in the list for redo; only the index goes down. The reference remains
        // valid because replace does not touch m_history.
        const Entry& entry = m_history[--m_undoState];
        const qsizetype end = entry.position + entry.text.size();
        switch (entry.kind) {
        case Kind::Insert:
            replace(entry.position, end, {});
            m_cursor = entry.position;
            break;
        case Kind::SetSelection:
            restoreSelection(entry);
            break;
        case Kind::Remove:
        case Kind::RemoveSelection:
            replace(entry.position, entry.position, entry.text);
            m_cursor = end;
            break;
        case Kind::Delete:
        case Kind::DeleteSelection:
            replace(entry.position, entry.position, entry.text);
            m_cursor = entry.position;
            break;
        case Kind::Separator:
            // Skips the stop test, so a separator on top of the done entries is passed over and
            // the group below it is undone in the same call.
            continue;
        }
        if (m_undoState > 0 && undoStopsAt(entry.kind, m_history[m_undoState - 1].kind))
            break;
    }
}

void EditModel::redo()
{
    if (!isRedoAvailable())
        return;
    deselect();
    while (m_undoState < m_history.size()) {
        const Entry& entry = m_history[m_undoState++];
        switch (entry.kind) {
        case Kind::Insert:
            replace(entry.position, entry.position, entry.text);
            m_cursor = entry.position + entry.text.size();
            break;
        case Kind::SetSelection:
        case Kind::Separator:
            restoreSelection(entry);
            break;
        case Kind::Remove:
        case Kind::Delete:
        case Kind::RemoveSelection:
        case Kind::DeleteSelection:
            // The line edit notes no selection here, though it may read its
            // note as one that starts before the text; none is left.
            replace(entry.position, entry.position + entry.text.size(), {});
            deselect();
            m_cursor = entry.position;
            break;
        }
        if (m_undoState < m_history.size() && redoStopsAt(entry.kind, m_history[m_undoState].kind))
            break;
    }
}

void EditModel::restoreSelection(const Entry& entry)
{
    // In these two kinds of entry, position holds the cursor, not a place where text changed.
    m_selectionStart = entry.selectionStart;
    m_selectionEnd = entry.selectionEnd;
    m_cursor = entry.position;
}

qsizetype EditModel::previousWordStop(qsizetype position) const
{
    return TextPieces(m_text, 0, 0, {}).previousWordStop(position);
}

qsizetype EditModel::nextWordStop(qsizetype position) const
{
    return TextPieces(m_text, 0, 0, {}).nextWordStop(position);
}

qsizetype EditModel::graphemeAfter(qsizetype position) const
{
    return TextPieces(m_text, 0, 0, {}).graphemeAfter(position);
}

qsizetype EditModel::graphemeBefore(qsizetype position) const
{
    return TextPieces(m_text, 0, 0, {}).graphemeBefore(position);
}

void EditModel::addEntry(Entry entry)
{
    // What could be redone goes.
    for (qsizetype i = m_undoState; i < m_history.size(); ++i)
        m_historyCharacters -= m_history[i].text.size();
    m_history.resize(m_undoState);
    // No separator goes in at the bottom of the history or on top of another one, but the flag is
    // used up either way.
    if (m_separator && !m_history.isEmpty() && m_history.last().kind != Kind::Separator) {
        // The line edit notes its cursor as it is when it notes the entry's
        // first character: past it where it types, before it where it
        // deletes backwards. A redo puts the cursor there.
        qsizetype noted = m_cursor;
        if (entry.kind == Kind::Insert)
            noted = entry.position + 1;
        else if (entry.kind == Kind::Remove)
            noted = entry.position + entry.text.size() - 1;
        m_history.append({Kind::Separator, noted, {}, m_selectionStart, m_selectionEnd});
    }
    m_separator = false;
    m_historyCharacters += entry.text.size();
    // A run of typing, of Backspace or of Delete with no gap in it is one
    // entry, as undo and redo take it whole.
    if (!m_history.isEmpty() && m_history.last().kind == entry.kind) {
        Entry& last = m_history.last();
        // "ab" put in at 3 ends at 5, so an insert at 5 extends it to one entry.
        if (entry.kind == Kind::Insert && last.position + last.text.size() == entry.position) {
            last.text.append(entry.text);
            m_undoState = m_history.size();
            return;
        }
        // Text behind a forward delete moves up, so the next one in a run has the same position.
        if (entry.kind == Kind::Delete && last.position == entry.position) {
            last.text.append(entry.text);
            m_undoState = m_history.size();
            return;
        }
        // Backspace runs towards the start: "c" removed at 2, then "b" at 1, become "bc" at 1, so
        // the new text goes in front and the lower position is kept.
        if (entry.kind == Kind::Remove && entry.position + entry.text.size() == last.position) {
            entry.text.append(last.text);
            last = std::move(entry);
            m_undoState = m_history.size();
            return;
        }
    }
    m_history.append(std::move(entry));
    m_undoState = m_history.size();
    // Joined runs return above, so the limit is checked only when a new entry is appended.
    dropOldGroups();
}

void EditModel::dropOldGroups()
{
    while (m_historyCharacters > kHistoryCharacters) {
        // The oldest group, up to the separator after it, where that is not
        // the latest.
        const auto separator = std::find_if(m_history.cbegin() + 1, m_history.cend(),
                                            [](const Entry& entry) { return entry.kind == Kind::Separator; });
        if (separator == m_history.cend() || separator + 1 == m_history.cend())
            return;
        // The count includes the separator, so the history again starts with an entry of a group.
        // All entries are done when this runs, so m_undoState can drop by the same number.
        const qsizetype dropped = separator - m_history.cbegin() + 1;
        for (qsizetype i = 0; i < dropped; ++i)
            m_historyCharacters -= m_history[i].text.size();
        m_history.remove(0, dropped);
        m_undoState -= dropped;
    }
}

void EditModel::internalInsert(const PieceText& text)
{
    // insert() has already removed any selection, but an input method's commit can arrive with one
    // still in place; noting it lets undo restore it.
    if (hasSelection())
        addEntry({Kind::SetSelection, m_cursor, {}, m_selectionStart, m_selectionEnd});
    if (text.isEmpty())
        return;
    addEntry({Kind::Insert, m_cursor, text});
    replace(m_cursor, m_cursor, text);
    m_cursor += text.size();
}

void EditModel::removeAt(qsizetype position, qsizetype count, Kind kind)
{
    if (count <= 0)
        return;
    // The removed text must be sliced out before replace takes it away, since undo puts it back
    // from the entry.
    addEntry({kind, position, m_text.sliced(position, position + count)});
    replace(position, position + count, {});
}

// Every change to m_text is made here, so m_changes, replayed in order, leads from the text last
// taken to the present one. The removed part is sliced before the text is altered.
void EditModel::replace(qsizetype from, qsizetype to, const PieceText& inserted)
{
    if (from == to && inserted.isEmpty())
        return;
    m_changes.append({from, m_text.sliced(from, to), inserted});
    m_text.replace(from, to, inserted);
}

} // namespace kestrival::skin
