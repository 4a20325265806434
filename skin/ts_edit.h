// SPDX-License-Identifier: MIT
#pragma once

#include "skin/piece_text.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include <optional>
#include <utility>

class QAccessibleEvent;

namespace kestrival::skin {

// The long-text field, one of the skinned controls.
class TsEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Single line, no length limit, any characters; the whole text is
    // selected when the field is entered with the keyboard. Line breaks
    // stay in the text as typed or pasted and show as blanks.
    explicit TsEdit(QWidget* parent);

    // QLineEdit lays out all of its text on every change and every paint,
    // which takes seconds for a pasted text of millions of characters. So
    // the line edit beneath holds at most about kWindow characters around
    // the cursor, and the rest of the text waits on either side of it, in
    // pieces that the clipboard and the history share; the window moves
    // with the cursor, and an edit copies no more than the window. The edit
    // behaves as one line edit with the whole text: the cursor keys, the
    // mouse, selection, clipboard, undo and redo, and what assistive
    // technology reads and writes act on all of it. QLineEdit's own text(),
    // setText(), cursor and selection calls see the window alone; the whole
    // text has the calls below. Undo remembers the window's edits as one
    // step each time the window moves.
    static constexpr qsizetype kWindow = 1024;

    // The whole text in one string, and [from, to) of it, both within it:
    // shared where one string holds it, else copied once.
    QString wholeText() const;
    QString wholePart(qsizetype from, qsizetype to) const;
    // As QLineEdit::setText(): the cursor at the end, the history cleared.
    void setWholeText(const QString& text);
    // As setWholeText() with [from, to) of the text replaced by text, both
    // within it; what lies beside is not copied.
    void replaceWholeText(qsizetype from, qsizetype to, const QString& text);
    qsizetype wholeSize() const;
    qsizetype wholeCursorPosition() const;
    // Deselects, as QLineEdit::setCursorPosition(): a position before the
    // start is the start, and one past the end does nothing.
    void setWholeCursorPosition(qsizetype position);
    // The selection's start and end; both the cursor where none is.
    std::pair<qsizetype, qsizetype> wholeSelection() const;
    // As QLineEdit::setSelection(): from start over length characters
    // (backwards where it is negative), the cursor at the far end.
    void setWholeSelection(qsizetype start, qsizetype length);
    // Where the character at position shows, or an empty rectangle where it
    // lies outside the window; and the position a point in the field is at.
    QRect wholeCharacterRect(qsizetype position) const;
    qsizetype wholePositionAt(const QPoint& point);
    // Brings [start, end) into the window, and its start into view.
    void showWholeRange(qsizetype start, qsizetype end);

    // An input method reads the text around the cursor in the window, and
    // the cursor and the anchor there, which fit it; the cursor's place in
    // the whole text is the whole text's.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // What the accessibility layer does with an event that the line edit
    // beneath sends of its window: a change of the text goes out in the
    // whole text's offsets, unless it is the window's own move or the
    // history's look at itself; the cursor and the selection go out as the
    // whole text's, once the edit has done with the event at hand.
    void sendWindowAccessibleEvent(QAccessibleEvent* event);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // What a following edit may be and still join the history's latest
    // step, as the line edit groups its edits: nothing once the cursor has
    // moved or after a paste; typing after typing, Backspace after
    // Backspace, Delete after Delete; anything after a selection's deletion.
    enum class Joining : unsigned char { None, Insert, Remove, Delete, Any };
    // A step of the history: insertedSize characters stand where removed
    // stood, from from on; the cursor and the selection's other end (the
    // cursor where none is) were where they are before it, and go back there
    // when it is undone. What the step put in is in the text while the step
    // can be undone; inserted holds it only while the step waits to be
    // redone. Both share their pieces with the text.
    struct Step
    {
        qsizetype from = 0;
        PieceText removed;
        qsizetype insertedSize = 0;
        PieceText inserted;
        qsizetype cursor = 0;
        qsizetype anchor = 0;
        // What may join the step once it is redone: what might have when it
        // was undone.
        Joining joining = Joining::None;
    };

    // The window's text and where its cursor and anchor are.
    struct Shown
    {
        QString text;
        int cursor = 0;
        int anchor = 0;
    };

    bool windowed() const { return m_start > 0 || m_end < m_text.size(); }
    // The length of the text before the window and after it.
    qsizetype headSize() const { return m_start; }
    qsizetype tailSize() const { return m_text.size() - m_end; }
    // Whether the window still shows the text it was set to.
    bool windowKept(const QString& shown) const;
    qsizetype wholeAnchor() const;

    // While the edit sets its window's text, or reads the line edit's
    // history by undoing and redoing it, the line edit's reports of text
    // changes say nothing of the whole text, and are dropped.
    struct Quiet
    {
        explicit Quiet(TsEdit* edit)
            : m_edit(edit)
        {
            ++m_edit->m_quiet;
        }
        ~Quiet() { --m_edit->m_quiet; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        TsEdit* m_edit;
    };
    // Tells assistive technology of a change of the whole text, as the line
    // edit tells of its own: [from, from + removed) replaced by inserted.
    void announceChange(qsizetype from, const PieceText& removed, const PieceText& inserted) const;
    // As the line edit's setText() tells of it.
    void announceNewText(const QString& before) const;
    // Tells of the cursor and the selection where they have changed since
    // they were last told of, as the line edit does.
    void announceCursor();

    // Handles the keys that act beyond the line edit's window, or on the
    // whole history; the rest go to the line edit.
    bool handleKey(QKeyEvent* event);
    // What a key meets: the key, and the cursor, the anchor and the size of
    // the whole text; the word stops around the cursor are read only where
    // needed, once.
    struct KeyState
    {
        QKeyEvent* event;
        qsizetype cursor;
        qsizetype anchor;
        qsizetype end;
        bool outer;
        std::optional<qsizetype> before = std::nullopt;
        std::optional<qsizetype> after = std::nullopt;

        qsizetype wordStartBefore(const TsEdit& edit);
        qsizetype wordStartAfter(const TsEdit& edit);
    };
    void moveKeyTo(const KeyState& key, qsizetype position, bool keepAnchor);
    // The keys by kind, each handled where it acts beyond the window: those
    // of the whole line (select all, the clipboard, Home, End, deletions to
    // the line's ends), of a character, of a word, of deletion, and typing.
    bool lineKey(const KeyState& key);
    bool characterKey(const KeyState& key);
    bool wordMoveKey(KeyState& key);
    bool deletionKey(KeyState& key);
    bool typingOverSelection(const KeyState& key);
    // Where the character that Delete deletes ends beyond the window, of
    // which the line edit would delete only the window's part.
    std::optional<qsizetype> deletedBeyondWindow(const KeyState& key) const;
    void deleteToWord(const KeyState& key, qsizetype position, bool shiftBackspace);
    // Drops the anchor beyond the window where the line edit's selection no
    // longer reaches the window's edge.
    void keepOuterAnchor();
    void afterChange();
    void showWindow(const PieceText& text, qsizetype cursor, qsizetype anchor);
    // Makes m_text the whole text, with the window's edits in it, and
    // those edits steps of the history.
    void foldWindow();
    // Places the window around the cursor in the whole text.
    void placeWindow(qsizetype cursor, qsizetype anchor);
    // As the line edit's cursor moves, which break the history's groups,
    // or as its setSelection(), which does not.
    void select(qsizetype anchor, qsizetype cursor, bool breaks = true);
    void moveWindow();
    // What the window's line edit does next starts a new group of its
    // history, as after a move of its cursor.
    void breakWindowHistory();
    void moveWindowTo(qsizetype cursor, qsizetype anchor, bool breaks = true);

    Shown shown() const;
    void showAgain(const Shown& state);
    void keepWindowEdits();
    void keepWindowRedo();
    // Where the line edit's history holds edits of the window's own, beyond
    // the stand-in.
    bool windowHasOwnEdits() const;
    // Sets the window's text with a stand-in for the latest step's last
    // edit, which the line edit then joins what follows to as it would.
    bool showWithStandIn(const QString& text, int at);
    // Whether what m_joining names may still join: tried on the window,
    // whose text is to be set anew.
    Joining stillJoining();
    void joinToLatest(qsizetype from, const PieceText& removed, const PieceText& inserted);
    void keepUndoStep(Step step);
    // As the line edit's typing, or its deletion of a selection where
    // nothing is inserted.
    static Joining joiningAfter(const PieceText& inserted)
    {
        return inserted.isEmpty() ? Joining::Any : Joining::Insert;
    }
    void replaceSelection(const PieceText& inserted, Joining joining, bool mayJoin = false);
    void replaceSelection(const PieceText& inserted) { replaceSelection(inserted, joiningAfter(inserted)); }
    // A step of the history that, taken back, puts the cursor and the
    // anchor where they are, or where given; joining names what may join
    // it after, and what it is itself, which may join the latest step where
    // mayJoin says the line edit starts it without a break.
    void replaceRange(qsizetype from, qsizetype to, const PieceText& inserted, Joining joining, bool mayJoin = false);
    void replaceRange(qsizetype from, qsizetype to, const PieceText& inserted, qsizetype undoneCursor,
                      qsizetype undoneAnchor, Joining joining, bool mayJoin = false);
    // The replacement becomes a part of the history's latest step.
    void joinLatestStep(qsizetype from, qsizetype to, const PieceText& inserted);
    // The replacement, once the history has its step, and the window placed
    // after it.
    void putIn(qsizetype from, qsizetype to, const PieceText& inserted);
    // [from, to) of the whole text, sharing the pieces it is kept in.
    PieceText wholePieces(qsizetype from, qsizetype to) const;
    bool paste(QClipboard::Mode mode);
    void copyRange(qsizetype from, qsizetype to) const;
    void copySelection() const;
    // Where the system has a primary selection, the selection becomes it.
    void offerSelection() const;
    void selectWhole();
    void undoEdit();
    void redoEdit();
    // The line edit's own undo or redo of the window's edits, told of as a
    // change of the whole text.
    void undoInWindow(bool redo);
    // Tells of how the window's text has changed from before.
    void announceWindowChange(const QString& before) const;
    // Undoes the latest of the steps, or redoes it; the step to go back,
    // where it fits.
    std::optional<Step> takeBack(QList<Step>& steps, bool redo);
    qsizetype wordStartBefore(qsizetype position) const;
    qsizetype wordStartAfter(qsizetype position) const;

    // The whole text, as it was when the window was last set: the window's
    // part, [m_start, m_end), is in the line edit, and may have been edited
    // there since. A window that moves without edits copies nothing, and
    // one that moves with them copies only the window.
    PieceText m_text;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
    // The selection's anchor where it lies outside the window; the line
    // edit then shows the selection from the window's edge.
    std::optional<qsizetype> m_outerAnchor;
    // An input method composes where it has taken away a selection that
    // reached beyond the window; its commit joins that step.
    bool m_composingOverSelection = false;
    QList<Step> m_undo;
    QList<Step> m_redo;
    Joining m_joining = Joining::None;
    // The line edit's history begins with the stand-in, which the window
    // was set with at m_placedAt.
    bool m_standIn = false;
    int m_placedAt = 0;
    int m_quiet = 0;
    // The cursor and the selection as assistive technology was last told
    // of them; no selection is (-1, -1), as the line edit tells it.
    qsizetype m_announcedCursor = 0;
    std::pair<qsizetype, qsizetype> m_announcedSelection{-1, -1};
    // Runs once the event loop comes back, after the line edit has moved
    // its cursor on its own.
    QBasicTimer m_announceTimer;
    // A press near a double click, while this runs from it, is a triple
    // click, as the line edit times it.
    QBasicTimer m_tripleClickTimer;
    QPoint m_doubleClickedAt;
};

} // namespace kestrival::skin
