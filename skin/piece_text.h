// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>

namespace kestrival::skin {

// A text kept as parts of other strings, which it shares with whatever else
// holds them (the clipboard, the history, another text): replacing, taking
// or putting in a part of it copies only the short pieces beside the change,
// never the long text around it. Short pieces next to one another are joined
// into one, so a text of n characters is at most about 2n / shortPiece() + 1
// pieces; a short piece holds a string of its own, so that it does not keep
// a long string alive.
class PieceText
{
public:
    PieceText() = default;
    // A string stands for its text, as it stands for a view of it.
    PieceText(const QString& text);

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    QChar at(qsizetype position) const;

    // [from, to) in one string: the string itself where a piece is all of
    // one, else copied once.
    QString toString(qsizetype from, qsizetype to) const;
    QString toString() const { return toString(0, m_size); }
    // [from, to) as a text of its own, which shares the pieces.
    PieceText sliced(qsizetype from, qsizetype to) const;
    // [from, to), both within the text, replaced by the text.
    void replace(qsizetype from, qsizetype to, const PieceText& text);
    void append(const PieceText& text) { replace(m_size, m_size, text); }
    bool equals(qsizetype from, QStringView text) const;

    // Each piece's view within [from, to), in order.
    template<typename Visit>
    void forEachView(qsizetype from, qsizetype to, Visit visit) const
    {
        forEachPart(from, to, [&visit](const Piece& part) { visit(part.view()); });
    }

    // Below this many characters a piece is short. Tests make it small, so
    // that short texts come in many pieces.
    static qsizetype shortPiece();
    static void setShortPiece(qsizetype size);

private:
    struct Piece
    {
        QString string;
        qsizetype offset = 0;
        qsizetype size = 0;

        QStringView view() const { return QStringView(string).sliced(offset, size); }
    };

    // Each piece's part within [from, to), in order, as a piece of its own.
    template<typename Visit>
    void forEachPart(qsizetype from, qsizetype to, Visit visit) const
    {
        qsizetype start = 0;
        for (const Piece& piece : m_pieces) {
            const qsizetype end = start + piece.size;
            if (end > from && start < to) {
                const qsizetype first = std::max(from, start) - start;
                visit(Piece{piece.string, piece.offset + first, std::min(to, end) - start - first});
            }
            start = end;
        }
    }
    // Appends the pieces' parts within [from, to).
    void appendParts(QList<Piece>& pieces, qsizetype from, qsizetype to) const;
    // Joins short pieces next to one another, and gives a short piece that
    // is a part of a long string a string of its own.
    void tidy();

    QList<Piece> m_pieces;
    qsizetype m_size = 0;
};

} // namespace kestrival::skin
