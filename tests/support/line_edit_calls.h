// SPDX-License-Identifier: MIT
#pragma once

// The line edit's public calls, made alike on a plain QLineEdit and on the
// field, as the tests of the edits compare them.
#include <QString>

#include <iterator>

namespace kestrival::tests {

// The line edit's own calls, which code may make on the field: those that
// edit or move first, with a text or two numbers as their arguments, then
// those that read, in one.
enum LineEditCall {
    SetTextCall,
    Clear,
    InsertCall,
    Del,
    Backspace,
    Copy,
    Cut,
    Paste,
    SelectAll,
    Deselect,
    HomeCall,
    EndCall,
    CursorForward,
    CursorBackward,
    WordForward,
    WordBackward,
    SetCursorPosition,
    SetSelectionCall,
    Undo,
    Redo,
    Reads,
    LineEditCalls
};

inline const char* const kLineEditCallNames[] = {"setText",
                                                 "clear",
                                                 "insert",
                                                 "del",
                                                 "backspace",
                                                 "copy",
                                                 "cut",
                                                 "paste",
                                                 "selectAll",
                                                 "deselect",
                                                 "home",
                                                 "end",
                                                 "cursorForward",
                                                 "cursorBackward",
                                                 "cursorWordForward",
                                                 "cursorWordBackward",
                                                 "setCursorPosition",
                                                 "setSelection",
                                                 "undo",
                                                 "redo",
                                                 "reads"};
static_assert(std::size(kLineEditCallNames) == LineEditCalls, "a name for each call");

// Makes the call on a line edit or on the field, through its own type: the
// field has the line edit's calls of its own. Those that move mark (select)
// where b is odd; b is the position and c the length or the steps where
// they take them. What the reading calls tell is the answer.
template<typename Edit>
QString lineEditCall(Edit* edit, LineEditCall call, const QString& text, qsizetype b, qsizetype c)
{
    const bool mark = b % 2 != 0;
    switch (call) {
    case SetTextCall:
        edit->setText(text);
        break;
    case Clear:
        edit->clear();
        break;
    case InsertCall:
        edit->insert(text);
        break;
    case Del:
        edit->del();
        break;
    case Backspace:
        edit->backspace();
        break;
    case Copy:
        edit->copy();
        break;
    case Cut:
        edit->cut();
        break;
    case Paste:
        edit->paste();
        break;
    case SelectAll:
        edit->selectAll();
        break;
    case Deselect:
        edit->deselect();
        break;
    case HomeCall:
        edit->home(mark);
        break;
    case EndCall:
        edit->end(mark);
        break;
    case CursorForward:
        edit->cursorForward(mark, int(c));
        break;
    case CursorBackward:
        edit->cursorBackward(mark, int(c));
        break;
    case WordForward:
        edit->cursorWordForward(mark);
        break;
    case WordBackward:
        edit->cursorWordBackward(mark);
        break;
    case SetCursorPosition:
        edit->setCursorPosition(int(b));
        break;
    case SetSelectionCall:
        edit->setSelection(int(b), int(c));
        break;
    case Undo:
        edit->undo();
        break;
    case Redo:
        edit->redo();
        break;
    case Reads:
        return QStringLiteral("%1 (%2) selected %3 from %4 to %5 over %6, cursor %7, undo %8, redo %9")
            .arg(edit->selectedText().size())
            .arg(edit->hasSelectedText())
            .arg(edit->selectedText().left(20))
            .arg(edit->selectionStart())
            .arg(edit->selectionEnd())
            .arg(edit->selectionLength())
            .arg(edit->cursorPosition())
            .arg(edit->isUndoAvailable())
            .arg(edit->isRedoAvailable());
    case LineEditCalls:
        break;
    }
    return {};
}

} // namespace kestrival::tests
