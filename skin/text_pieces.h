// SPDX-License-Identifier: MIT
#pragma once

#include "skin/piece_text.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <utility>

namespace kestrival::skin {

// How the line edit's word moves see a character: as a blank (a space, or
// a control below U+0020 or U+FFFC, which it shows as one), as one of the
// characters that are words of their own, or as a part of a word.
enum class WordClass : unsigned char { Word, White, Separator };

WordClass wordClass(char16_t c);

// The whole text as the pieces it is kept in, one after the other: the
// text's before the window, the window's text, and the text's after it.
class TextPieces
{
public:
    TextPieces(const PieceText& text, qsizetype start, qsizetype end, QStringView shown);

    qsizetype size() const { return m_ends.back(); }

    QChar at(qsizetype position) const;

    // [from, to) of the text, copied once.
    QString part(qsizetype from, qsizetype to) const;

    // Where the line edit's word moves stop (QTextLayout's, with words
    // skipped): over blanks, then over a run of word separators or else of
    // other characters; forward, over the blanks after it too.
    qsizetype previousWordStop(qsizetype position) const;

    qsizetype nextWordStop(qsizetype position) const;

    // The word a double click at position selects, as the line edit finds it.
    std::pair<qsizetype, qsizetype> wordAt(qsizetype position) const;

    // The grapheme cluster boundaries after and before position, as the
    // cursor keys move: found in a part of the text around it that grows
    // until the boundary lies inside it (or at the text's own end).
    qsizetype graphemeAfter(qsizetype position) const { return graphemeBoundary(position, true); }
    qsizetype graphemeBefore(qsizetype position) const { return graphemeBoundary(position, false); }

    // The position before which the characters back from position are all
    // of the class, and the one after those forward from it; a number of
    // millions of digits is one such run, so each piece is read in a loop
    // of its own.
    qsizetype scanBack(qsizetype position, WordClass kind) const;

    qsizetype scanForward(qsizetype position, WordClass kind) const;

private:
    qsizetype graphemeBoundary(qsizetype position, bool forward) const;

    QVarLengthArray<QStringView, 8> m_pieces;
    QVarLengthArray<qsizetype, 8> m_ends;
};

} // namespace kestrival::skin
