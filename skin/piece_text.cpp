// SPDX-License-Identifier: MIT
#include "skin/piece_text.h"

#include <utility>

namespace kestrival::skin {

namespace {

// Keeps a long text as a list of parts of shared strings, so an edit rebuilds the list and not the
// characters. Reads walk the pieces in order, adding up or subtracting sizes, since no piece
// stores where it starts. sliced() and replace() gather parts with appendParts(), set the size and
// then run tidy(), which drops empty pieces and joins short ones. The limit here is shared by all
// texts.
qsizetype shortPieceSize = qsizetype(1) << 16;

} // namespace

qsizetype PieceText::shortPiece() { return shortPieceSize; }

// At least 1, where only empty pieces are short, so none are joined. A text already built keeps
// its pieces until its next tidy().
void PieceText::setShortPiece(qsizetype size) { shortPieceSize = std::max<qsizetype>(size, 1); }

PieceText::PieceText(const QString& text)
    : m_size(text.size())
{
    if (!text.isEmpty())
        m_pieces.append({text, 0, text.size()});
}

QChar PieceText::at(qsizetype position) const
{
    for (const Piece& piece : m_pieces) {
        if (position < piece.size)
            return piece.view()[position];
        position -= piece.size;
    }
    return {};
}

QString PieceText::toString(qsizetype from, qsizetype to) const
{
    qsizetype start = 0;
    for (const Piece& piece : m_pieces) {
        if (start == from && start + piece.size == to && piece.offset == 0 && piece.size == piece.string.size())
            return piece.string;
        start += piece.size;
    }
    QString text;
    text.reserve(to - from);
    forEachView(from, to, [&text](QStringView view) { text.append(view); });
    return text;
}

PieceText PieceText::sliced(qsizetype from, qsizetype to) const
{
    Q_ASSERT(from >= 0 && from <= to && to <= m_size);
    PieceText part;
    appendParts(part.m_pieces, from, to);
    part.m_size = to - from;
    part.tidy();
    return part;
}

void PieceText::replace(qsizetype from, qsizetype to, const PieceText& text)
{
    Q_ASSERT(from >= 0 && from <= to && to <= m_size);
    if (from == 0 && to == m_size) {
        *this = text;
        return;
    }
    // The result goes into a new list, so text may be this very object: its pieces are copied
    // before m_pieces is replaced.
    QList<Piece> pieces;
    pieces.reserve(m_pieces.size() + text.m_pieces.size() + 1);
    appendParts(pieces, 0, from);
    pieces.append(text.m_pieces);
    appendParts(pieces, to, m_size);
    m_pieces = std::move(pieces);
    m_size += text.size() - (to - from);
    tidy();
}

bool PieceText::equals(qsizetype from, QStringView text) const
{
    if (from < 0 || from + text.size() > m_size)
        return false;
    bool equal = true;
    qsizetype at = 0;
    forEachView(from, from + text.size(), [&](QStringView view) {
        // After a difference the comparisons are skipped, though the walk goes on, as a visitor
        // cannot stop it.
        equal = equal && view == text.sliced(at, view.size());
        at += view.size();
    });
    return equal;
}

void PieceText::appendParts(QList<Piece>& pieces, qsizetype from, qsizetype to) const
{
    forEachPart(from, to, [&pieces](Piece part) { pieces.append(std::move(part)); });
}

void PieceText::tidy()
{
    const qsizetype limit = shortPiece();
    const auto isShort = [limit](const Piece& piece) { return piece.size < limit; };
    QList<Piece> pieces;
    pieces.reserve(m_pieces.size());
    for (qsizetype i = 0; i < m_pieces.size();) {
        if (m_pieces[i].size == 0) {
            ++i;
            continue;
        }
        if (!isShort(m_pieces[i])) {
            pieces.append(m_pieces[i++]);
            continue;
        }
        // A run of short pieces, empty ones aside.
        qsizetype end = i;
        qsizetype size = 0;
        qsizetype count = 0;
        while (end < m_pieces.size() && isShort(m_pieces[end])) {
            size += m_pieces[end].size;
            count += m_pieces[end].size > 0 ? 1 : 0;
            ++end;
        }
        // A lone short piece is kept only if its whole string is short too. With a limit of 10, 4
        // characters out of a string of 500 are copied, so the piece no longer holds the 500.
        if (count == 1 && m_pieces[i].string.size() < limit) {
            pieces.append(m_pieces[i]);
        } else {
            QString joined;
            joined.reserve(size);
            for (qsizetype k = i; k < end; ++k)
                joined.append(m_pieces[k].view());
            pieces.append({joined, 0, size});
        }
        i = end;
    }
    m_pieces = std::move(pieces);
}

} // namespace kestrival::skin
