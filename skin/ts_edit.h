// SPDX-License-Identifier: MIT
#pragma once

#include "skin/edit_model.h"
#include "skin/piece_text.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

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
    // the whole text, its cursor, selection and history are the model's
    // (EditModel), and the line edit beneath shows at most about kWindow
    // characters of it around the cursor; the window moves with the cursor.
    // The edit makes every edit in the model, as the line edit would make
    // it in the whole text, and shows it in the window; the line edit's own
    // moves of its cursor and selection are taken over by the model. What an
    // input method composes is the edit's too: the line edit shows it, and
    // it ends where the line edit's own moves would end it. So the
    // edit behaves as one line edit with the whole text: the cursor keys,
    // the mouse, selection, clipboard, undo and redo, and what assistive
    // technology reads and writes act on all of it, and so do the calls of
    // QLineEdit's that the edit has of its own below. Made through a pointer
    // to the QLineEdit, the line edit's calls see the window alone; what they
    // change there becomes the whole text's at the edit's next event, or
    // once the event loop comes back: an edit there is a step of the history
    // of its own, as a paste is.
    static constexpr qsizetype kWindow = 1024;

    // QLineEdit's calls of the same names, on the whole text.
    QString text() const { return wholeText(); }
    int cursorPosition() const { return int(wholeCursorPosition()); }
    void setCursorPosition(int position) { setWholeCursorPosition(position); }
    void setSelection(int start, int length) { setWholeSelection(start, length); }
    bool hasSelectedText() const { return m_model.hasSelection(); }
    QString selectedText() const;
    // The selection's ends are -1, and its length 0, where nothing is
    // selected.
    int selectionStart() const;
    int selectionEnd() const;
    int selectionLength() const;
    bool isUndoAvailable() const { return !isReadOnly() && m_model.isUndoAvailable(); }
    bool isRedoAvailable() const { return !isReadOnly() && m_model.isRedoAvailable(); }
    void insert(const QString& text);
    void del();
    void backspace();
    void deselect();
    void home(bool mark);
    void end(bool mark);
    void cursorForward(bool mark, int steps = 1);
    void cursorBackward(bool mark, int steps = 1);
    void cursorWordForward(bool mark);
    void cursorWordBackward(bool mark);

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
    // beneath sends of its window: its changes of the text and moves of the
    // cursor are of the window, and dropped; the edit tells of the whole
    // text's itself.
    void sendWindowAccessibleEvent(QAccessibleEvent* event);

public Q_SLOTS:
    void setText(const QString& text) { setWholeText(text); }
    void clear();
    void selectAll();
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    qsizetype headSize() const { return m_start; }

    // While the edit sets its window, what the line edit does there is the
    // edit's own doing, and nothing to take over.
    struct Updating
    {
        explicit Updating(TsEdit* edit)
            : m_edit(edit)
        {
            ++m_edit->m_updating;
        }
        ~Updating() { --m_edit->m_updating; }
        Updating(const Updating&) = delete;
        Updating& operator=(const Updating&) = delete;

    private:
        TsEdit* m_edit;
    };

    // Shows the model: its changes go into the window where they fall
    // within it and the cursor stays clear of the window's edges, else the
    // window is placed anew around the cursor; assistive technology is told
    // of each change.
    enum class Shown : unsigned char { Edit, NewText, InWindow };
    // InWindow: the line edit has made the changes in its window itself;
    // NewText: the text was set anew, which is told of as such.
    void showModel(Shown shown = Shown::Edit);
    // After the line edit has moved its cursor or its selection on its own
    // (a click, a drag, a focus change, a key that moves within the window,
    // its own calls made from outside), the model takes them over; an edit
    // of the window's own that the edit did not make becomes the model's.
    void adoptWindow();
    void placeWindow();
    void setWindowText(const QString& text);
    // The model's cursor and selection in the window, where the selection's
    // part within it is shown.
    void showSelection();
    // The line edit's cursor and anchor in its window, as it has them and
    // set to a cursor and an anchor.
    std::pair<int, int> windowSelection() const;
    void setWindowSelection(std::pair<int, int> selection);
    // As the line edit before it moves its cursor: what an input method
    // composes is committed, where it can, or else dropped.
    void commitComposition();
    // Shows the model after a call made on it, and tells of the cursor.
    void showCall();
    // A call's move of the cursor, which ends what is composed; shown.
    void moveCursorTo(qsizetype position, bool mark);

    // Handles the keys that edit, that move, or that reach the clipboard,
    // as the line edit's do; the rest go to the line edit.
    bool handleKey(QKeyEvent* event);
    // As the line edit's word deletions: from the cursor to the word stop,
    // or the selection.
    void deleteToWord(qsizetype stop, bool forward);
    void pasteFrom(QClipboard::Mode mode);
    void copySelection(QClipboard::Mode mode = QClipboard::Clipboard) const;
    void cutSelection();
    // As the line edit's deletions to the line's ends: [from, end) selected,
    // copied and deleted.
    void cutLine(qsizetype from);

    // Tells assistive technology of a change of the whole text, as the line
    // edit tells of its own: [from, from + removed) replaced by inserted.
    void announceChange(qsizetype from, const PieceText& removed, const PieceText& inserted) const;
    // As the line edit's setText() tells of it.
    void announceNewText(const QString& before) const;
    // Tells of the cursor and the selection where they have changed since
    // they were last told of, as the line edit does.
    void announceCursor();

    EditModel m_model;
    // The window shows [m_start, m_end) of the model's text: the text the
    // edit last set it to, m_shownText, unless the line edit has edited it.
    qsizetype m_start = 0;
    qsizetype m_end = 0;
    QString m_shownText;
    // The window's cursor and anchor as the edit last set them.
    std::pair<int, int> m_shown{0, 0};
    int m_updating = 0;
    // Events being handled: the model takes over the line edit's moves
    // once each is done with.
    int m_inEvent = 0;
    // What an input method composes, as the line edit shows it, and how:
    // what its latest event said, until a move ends it.
    QString m_preedit;
    QList<QInputMethodEvent::Attribute> m_preeditAttributes;
    // The cursor and the selection as assistive technology was last told
    // of them; no selection is (-1, -1), as the line edit tells it.
    qsizetype m_announcedCursor = 0;
    std::pair<qsizetype, qsizetype> m_announcedSelection{-1, -1};
    // Runs once the event loop comes back, after the line edit has moved
    // its cursor on its own, outside an event of the edit's.
    QBasicTimer m_adoptTimer;
    // A press near a double click, while this runs from it, is a triple
    // click, as the line edit times it.
    QBasicTimer m_tripleClickTimer;
    QPoint m_doubleClickedAt;
};

} // namespace kestrival::skin
