// SPDX-License-Identifier: MIT
#include "skin/text_pieces.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <string_view>

namespace kestrival::skin {

namespace {

// A table of every code unit's class, built once: a word move may read
// millions of characters.
const WordClass* wordClasses()
{
    static const std::array<WordClass, 0x10000> table = [] {
        // Zeroed entries are WordClass::Word, the first enumerator, so only blanks and separators
        // need writing. Surrogate halves stay Word too, and a run of word characters therefore
        // goes on across a surrogate pair.
        std::array<WordClass, 0x10000> classes{};
        // The counter is wider than a code unit: a char16_t would wrap from 0xFFFF to 0 and the
        // loop would not end.
        for (char32_t unit = 0; unit < 0x10000; ++unit) {
            const auto c16 = char16_t(unit);
            if (QChar::isSpace(c16) || c16 < 0x20 || c16 == 0xFFFC)
                classes[unit] = WordClass::White;
        }
        // The underscore is not among these, so "a_b" is one word while "a-b" is three.
        for (char16_t separator : std::u16string_view(u".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\"))
            classes[separator] = WordClass::Separator;
        return classes;
    }();
    return table.data();
}

// Whether the eight code units from data on are all of the class.
inline bool runOfEight(const WordClass* classes, const char16_t* data, WordClass kind)
{
    const auto differs = [&](int i) { return unsigned(classes[data[i]]) ^ unsigned(kind); };
    // Each term is zero only where the classes match. The bitwise or joins all eight without a
    // branch for each, and reads all eight, so the caller makes sure that they exist.
    return (differs(0) | differs(1) | differs(2) | differs(3) | differs(4) | differs(5) | differs(6) | differs(7)) == 0;
}

// Whether the line edit shows the character as a blank: a control but the
// tab, a line or paragraph separator, or the object replacement character.
// It lays out and moves over what it shows, so a mark after a line break
// joins the blank into one character.
bool shownAsBlank(QChar c)
{
    const char16_t unit = c.unicode();
    return (unit < 0x20 && unit != u'\t') || unit == 0x2028 || unit == 0x2029 || unit == 0xFFFC;
}

} // namespace

WordClass wordClass(char16_t c) { return wordClasses()[c]; }

TextPieces::TextPieces(const PieceText& text, qsizetype start, qsizetype end, QStringView shown)
{
    // The pieces are views, not copies, so the text they point into must outlive this object and
    // stay unchanged. Each entry of m_ends is the running total: pieces of 3, 0 and 5 units give
    // 3, 3 and 8.
    const auto add = [this](QStringView piece) {
        m_pieces.append(piece);
        m_ends.append((m_ends.isEmpty() ? 0 : m_ends.back()) + piece.size());
    };
    text.forEachView(0, start, add);
    // Added even when empty, so m_ends has an entry and size() can read its last one.
    add(shown);
    text.forEachView(end, text.size(), add);
}

QChar TextPieces::at(qsizetype position) const
{
    // The first end greater than position marks the piece, which passes over empty ones: with ends
    // 3, 3 and 8, position 3 is unit 0 of the third piece. The text's size as position gives a
    // null QChar.
    const auto piece = std::upper_bound(m_ends.cbegin(), m_ends.cend(), position);
    if (piece == m_ends.cend())
        return QChar();
    const qsizetype index = piece - m_ends.cbegin();
    return m_pieces[index][position - (*piece - m_pieces[index].size())];
}

QString TextPieces::part(qsizetype from, qsizetype to) const
{
    QString out;
    out.reserve(to - from);
    qsizetype offset = 0;
    for (QStringView piece : m_pieces) {
        // A piece outside the range clamps to an empty slice. For [2, 6) over pieces of 3 and 5
        // units, the first gives [2, 3) and the second [0, 3). from must not exceed to, or the
        // slice's length would be negative.
        const qsizetype first = std::clamp<qsizetype>(from - offset, 0, piece.size());
        const qsizetype last = std::clamp<qsizetype>(to - offset, 0, piece.size());
        out.append(piece.sliced(first, last - first));
        offset += piece.size();
    }
    return out;
}

qsizetype TextPieces::previousWordStop(qsizetype position) const
{
    // In "ab, cd", position 4 goes back over the blank to 3, then over the comma to 2.
    position = scanBack(position, WordClass::White);
    if (position > 0 && wordClass(at(position - 1).unicode()) == WordClass::Separator)
        return scanBack(position, WordClass::Separator);
    return scanBack(position, WordClass::Word);
}

qsizetype TextPieces::nextWordStop(qsizetype position) const
{
    if (position < size() && wordClass(at(position).unicode()) == WordClass::Separator)
        position = scanForward(position, WordClass::Separator);
    else
        position = scanForward(position, WordClass::Word);
    return scanForward(position, WordClass::White);
}

std::pair<qsizetype, qsizetype> TextPieces::wordAt(qsizetype position) const
{
    // One further on, so that the character at position belongs to the word found. On the blank of
    // "ab cd" (position 2) this finds start 0, and the word before the blank is selected: {0, 2}.
    const qsizetype start = previousWordStop(std::min(position + 1, size()));
    qsizetype end = nextWordStop(start);
    // nextWordStop also passed the blanks after the word, which are taken off again here, but not
    // back beyond position.
    while (end > position && QChar::isSpace(at(end - 1).unicode()))
        --end;
    return {start, end};
}

qsizetype TextPieces::scanBack(qsizetype position, WordClass kind) const
{
    qsizetype end = size();
    for (auto piece = m_pieces.rbegin(); piece != m_pieces.rend(); ++piece) {
        const qsizetype start = end - piece->size();
        // The unit before position must lie in this piece, so an empty piece never matches and
        // position 0 comes back unchanged.
        if (position > start && position <= end) {
            const char16_t* data = piece->utf16();
            const WordClass* classes = wordClasses();
            qsizetype i = position - start;
            // Eight at a time where a long run goes on, then one by one.
            while (i >= 8 && runOfEight(classes, data + i - 8, kind))
                i -= 8;
            while (i > 0 && classes[data[i - 1]] == kind)
                --i;
            // A run that reaches the piece's start leaves position at the end of the piece before,
            // where the next round takes it up.
            position = start + i;
            if (i > 0)
                return position;
        }
        end = start;
    }
    return position;
}

qsizetype TextPieces::scanForward(qsizetype position, WordClass kind) const
{
    qsizetype start = 0;
    for (QStringView piece : m_pieces) {
        const qsizetype end = start + piece.size();
        if (position >= start && position < end) {
            const char16_t* data = piece.utf16();
            const WordClass* classes = wordClasses();
            qsizetype i = position - start;
            // The bound keeps the eight units inside this piece; the loop after it reads the rest.
            while (i + 8 <= piece.size() && runOfEight(classes, data + i, kind))
                i += 8;
            while (i < piece.size() && classes[data[i]] == kind)
                ++i;
            position = start + i;
            if (i < piece.size())
                return position;
        }
        start = end;
    }
    return position;
}

qsizetype TextPieces::graphemeBoundary(qsizetype position, bool forward) const
{
    for (qsizetype reach = 64;; reach *= 4) {
        // The 16 units on the other side give the finder context for what comes before or after
        // position.
        const qsizetype from = std::max<qsizetype>(0, position - (forward ? 16 : reach));
        const qsizetype to = std::min(size(), position + (forward ? reach : 16));
        QString around = part(from, to);
        // One unit replaces one unit, so offsets in the part still match those in the text.
        std::replace_if(around.begin(), around.end(), shownAsBlank, QLatin1Char(' '));
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, around);
        finder.setPosition(position - from);
        const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
        // No boundary lies that way, as at the text's own start or end, so the cursor stays.
        if (found < 0)
            return position;
        // The part's own ends count only where they are the text's.
        if ((found > 0 || from == 0) && (found < around.size() || to == size()))
            return from + found;
    }
}

} // namespace kestrival::skin
