// SPDX-License-Identifier: MIT
#pragma once

#include "skin/piece_text.h"

#include <QList>

#include <optional>
#include <utility>

namespace kestrival::skin {

// The long-text field's text, its cursor, its selection and its history,
// without a widget. Each call edits or moves as the line edit's call of the
// same name does, and undo and redo take back and bring forward the same
// groups of edits as the line edit's: typing, Backspace and Delete each join
// what came before them of the same kind; a move of the cursor, a selection's
// removal and a paste begin a group; what follows a selection's removal joins
// it. The text is kept in pieces that the history shares, so an edit copies
// no more than the pieces beside it, whatever the text's length.
//
// Positions are in UTF-16 code units, from 0 to size(). Callers keep them
// within the text, except where a call says what it does with others.
class EditModel
{
public:
    // [from, from + removed.size()) of the text, as it was, replaced by
    // inserted.
    struct Change
    {
        qsizetype from = 0;
        PieceText removed;
        PieceText inserted;
    };

    const PieceText& text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }
    qsizetype cursor() const { return m_cursor; }
    // The selection's other end; the cursor where nothing is selected.
    qsizetype anchor() const;
    bool hasSelection() const { return m_selectionStart < m_selectionEnd; }
    // The selection's ends; both the cursor where nothing is selected.
    std::pair<qsizetype, qsizetype> selection() const;

    // As the line edit's setText(): the cursor at the end, nothing selected,
    // the history cleared.
    void setText(const PieceText& text);

    // A move of the cursor to position ends the history's group; with mark,
    // the selection then runs from its anchor to there, else none is left.
    void moveCursor(qsizetype position, bool mark = false);
    // The cursor at cursor and the selection's other end at anchor, a move
    // as moveCursor()'s.
    void select(qsizetype anchor, qsizetype cursor);
    // As the line edit's setSelection(): length characters from start, or
    // back from it where length is negative, the cursor at the far end; a
    // start outside the text does nothing. The history's group goes on.
    void setSelection(qsizetype start, qsizetype length);
    void selectAll();
    void deselect() { m_selectionStart = m_selectionEnd = 0; }
    // The word a double click at position selects: from where a word move
    // back from just after it stops to where one forward from there stops,
    // without the blanks after the word.
    void selectWordAt(qsizetype position);
    // What is edited next begins a group of the history.
    void separate() { m_separator = true; }

    // Typing: the selection is replaced by text.
    void insert(const PieceText& text);
    // The selection, or else the character before the cursor (a surrogate
    // pair whole, a character of several code points one at a time).
    void backspace();
    // The selection, or else the grapheme after the cursor.
    void del();
    void removeSelectedText();
    // A paste of text over the selection, a group of the history of its own.
    void paste(const PieceText& text);
    // The context menu's Delete: the selection, a group of its own.
    void deleteSelected();
    // As the line edit's clear(): all of the text removed as a selection
    // the cursor was in, a group of its own.
    void clear();
    // As an input method's event: the selection goes where anything is put
    // in (gettingInput), then length characters from start, counted from the
    // cursor, then commit is typed; then, where the event has one, the
    // selection is set from its start over its length (backwards where that
    // is negative), both within the text.
    struct InputMethodSelection
    {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    void inputMethodEdit(const QString& commit, qsizetype replacementStart, qsizetype replacementLength,
                         bool gettingInput, std::optional<InputMethodSelection> selection = std::nullopt);

    // Where nothing is left to undo or to redo, these do nothing.
    void undo();
    void redo();
    bool isUndoAvailable() const { return m_undoState > 0; }
    bool isRedoAvailable() const { return m_undoState < m_history.size(); }

    // Where the line edit's word moves and cursor keys stop, from position.
    qsizetype previousWordStop(qsizetype position) const;
    qsizetype nextWordStop(qsizetype position) const;
    qsizetype graphemeAfter(qsizetype position) const;
    qsizetype graphemeBefore(qsizetype position) const;

    // The text's changes since they were last taken, in the order made.
    QList<Change> takeChanges() { return std::exchange(m_changes, {}); }

    // What the history keeps besides its latest group, in characters: older
    // groups go once it holds more.
    static constexpr qsizetype kHistoryCharacters = 30'000'000;

private:
    // An entry of the history, as the line edit keeps them, except that a
    // run of like edits next to one another is one entry: typing, removed
    // holds nothing, and text was put in at position; the others took text
    // away from position on. SetSelection and Separator note the cursor and
    // the selection as they were.
    enum class Kind : unsigned char {
        Separator,
        Insert,
        Remove,
        Delete,
        RemoveSelection,
        DeleteSelection,
        SetSelection,
    };
    struct Entry
    {
        Kind kind = Kind::Separator;
        qsizetype position = 0;
        PieceText text;
        qsizetype selectionStart = 0;
        qsizetype selectionEnd = 0;
    };

    // Whether an undo that has just taken back done stops before next, the
    // entry below it; and whether a redo stops after done, before next.
    static bool undoStopsAt(Kind done, Kind next);
    static bool redoStopsAt(Kind done, Kind next);

    // The cursor and the selection as a SetSelection or Separator noted them.
    void restoreSelection(const Entry& entry);
    void addEntry(Entry entry);
    void dropOldGroups();
    void internalInsert(const PieceText& text);
    // Takes away count code units from position on, as one run of kind.
    void removeAt(qsizetype position, qsizetype count, Kind kind);
    void replace(qsizetype from, qsizetype to, const PieceText& inserted);

    PieceText m_text;
    qsizetype m_cursor = 0;
    qsizetype m_selectionStart = 0;
    qsizetype m_selectionEnd = 0;
    QList<Entry> m_history;
    // The history's entries below this are done; those from it on, undone.
    qsizetype m_undoState = 0;
    qsizetype m_historyCharacters = 0;
    bool m_separator = false;
    QList<Change> m_changes;
};

} // namespace kestrival::skin
