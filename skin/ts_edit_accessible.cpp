// SPDX-License-Identifier: MIT
#include "skin/ts_edit_accessible.h"

#include "skin/ts_edit.h"
#include "toolkit/form.h"

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

namespace kestrival::skin {

namespace {

// Qt's rule for the units of a text, over a text held whole.
class TextOf final : public QAccessibleTextInterface
{
public:
    explicit TextOf(const QString& text)
        : m_text(text)
    { }

    QString unit(TextUnit unit, int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                 int* endOffset) const
    {
        switch (unit) {
        case TextUnit::Before:
            return textBeforeOffset(offset, boundary, startOffset, endOffset);
        case TextUnit::After:
            return textAfterOffset(offset, boundary, startOffset, endOffset);
        case TextUnit::At:
            break;
        }
        return unitAt(offset, boundary, startOffset, endOffset);
    }

    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override
    {
        return m_text.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(m_text.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    // Qt's rule for the unit at an offset, which for words and sentences
    // looks for ever for a start before a text's first item (" abc" at 0)
    // and for an end past the end of one that ends the text ("abc" at 3):
    // here the start is then the text's start, and the end its end.
    QString unitAt(int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset) const
    {
        const qsizetype length = m_text.size();
        const bool word = boundary == QAccessible::WordBoundary;
        if (m_text.isEmpty() || offset < 0 || offset > length || (!word && boundary != QAccessible::SentenceBoundary))
            return textAtOffset(offset, boundary, startOffset, endOffset);
        QTextBoundaryFinder finder(word ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence, m_text);
        finder.setPosition(offset);
        const auto item = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
        while (!(finder.boundaryReasons() & item) && finder.toPreviousBoundary() > 0) { }
        const qsizetype start = std::max<qsizetype>(finder.position(), 0);
        finder.setPosition(start);
        qsizetype end = length;
        for (qsizetype next = finder.toNextBoundary(); next >= 0 && next < length; next = finder.toNextBoundary()) {
            if (finder.boundaryReasons() & item) {
                end = next;
                break;
            }
        }
        *startOffset = int(start);
        *endOffset = int(end);
        return m_text.mid(start, end - start);
    }

    const QString& m_text;
};

// A character no rule looks across: a basic Latin or Cyrillic letter. A
// letter also fixes the script of what follows it up to the next letter of
// another script, and some scripts' units are found their own way (Thai's
// words by a dictionary) over digits, blanks and marks that follow them.
bool plain(QChar c)
{
    const char16_t u = c.unicode();
    return ((u | 0x20) >= u'a' && (u | 0x20) <= u'z') || (u >= 0x0410 && u <= 0x044F);
}

bool basicLatin(QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; }

// Whether the text is all printable basic Latin: then no script but Latin's
// is in it, each code unit is a character of its own, and the rules for
// words look no further than two characters on. Read a part at a time.
bool allBasicLatin(const std::function<QString(qsizetype, qsizetype)>& part, qsizetype size)
{
    constexpr qsizetype kPart = 1 << 16;
    for (qsizetype from = 0; from < size; from += kPart) {
        const QString piece = part(from, std::min(size, from + kPart));
        if (!std::all_of(piece.cbegin(), piece.cend(), basicLatin))
            return false;
    }
    return true;
}

// Qt's own view of a QLineEdit reads and writes QLineEdit's text, cursor
// and selection, which are the window's; this one does the same to the
// whole text, call for call: setting, inserting, deleting or replacing text
// sets the whole text anew, as QLineEdit::setText() does there.
class AccessibleEdit : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface
{
public:
    explicit AccessibleEdit(TsEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return shown() ? edit()->wholeText() : edit()->displayText();
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        edit()->setWholeText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.selectableText = true;
        state.passwordEdit = !shown();
        return state;
    }

    // The text interface.
    // As the line edit's: -1 for both ends where nothing is selected.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0)
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + edit()->selectionLength();
    }

    int selectionCount() const override
    {
        const auto [start, end] = edit()->wholeSelection();
        return start != end ? 1 : 0;
    }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            edit()->setWholeSelection(startOffset, endOffset - startOffset);
    }

    int cursorPosition() const override { return int(edit()->wholeCursorPosition()); }
    void setCursorPosition(int position) override { edit()->setWholeCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override
    {
        if (!shown() || startOffset > endOffset)
            return {};
        // As QString::mid() over the whole text, of which only the part is
        // read.
        const qsizetype size = edit()->wholeSize();
        const qsizetype from = std::clamp<qsizetype>(startOffset, 0, size);
        const qsizetype to = std::clamp<qsizetype>(endOffset, 0, size);
        return from < to ? edit()->wholePart(from, to) : QString();
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override
    {
        if (!shown())
            return none(startOffset, endOffset);
        return unitOf(TextUnit::Before, offset, boundaryType, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override
    {
        if (!shown())
            return none(startOffset, endOffset);
        return unitOf(TextUnit::After, offset, boundaryType, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override
    {
        if (!shown())
            return none(startOffset, endOffset);
        return unitOf(TextUnit::At, offset, boundaryType, startOffset, endOffset);
    }

    int characterCount() const override { return int(edit()->wholeSize()); }

    QRect characterRect(int offset) const override
    {
        const QRect local = edit()->wholeCharacterRect(offset);
        return local.isNull() ? local : QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        return int(edit()->wholePositionAt(edit()->mapFromGlobal(point)));
    }

    void scrollToSubstring(int startIndex, int endIndex) override { edit()->showWholeRange(startIndex, endIndex); }

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // The editable text interface. Out of the text's range, or where the
    // range's end comes before its start, QString's own rules decide, as
    // they do in a line edit: a deletion is QString::remove(), which counts
    // a start below 0 from the text's end.
    void deleteText(int startOffset, int endOffset) override
    {
        if (startOffset >= 0 && startOffset <= endOffset && endOffset <= characterCount())
            edit()->replaceWholeText(startOffset, endOffset, QString());
        else
            edit()->setWholeText(edit()->wholeText().remove(startOffset, endOffset - startOffset));
    }

    void insertText(int offset, const QString& text) override
    {
        if (offset >= 0 && offset <= characterCount())
            edit()->replaceWholeText(offset, offset, text);
        else
            edit()->setWholeText(edit()->wholeText().insert(offset, text));
    }

    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (startOffset >= 0 && startOffset <= endOffset && endOffset <= characterCount())
            edit()->replaceWholeText(startOffset, endOffset, text);
        else
            edit()->setWholeText(edit()->wholeText().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // The offsets that name no character but a place.
    static constexpr int kEndOffset = -1;
    static constexpr int kCursorOffset = -2;

    TsEdit* edit() const { return static_cast<TsEdit*>(widget()); }
    // Only a plainly shown text is read out.
    bool shown() const { return edit()->echoMode() == QLineEdit::Normal; }

    // Offsets out of the text go by Qt's rule over all of it; but -1 stands
    // for the text's end and -2 for the cursor, as a line edit takes them,
    // and are answered as those offsets are.
    QString unitOf(TextUnit unit, int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                   int* endOffset) const
    {
        if (offset == kEndOffset)
            offset = characterCount();
        else if (offset == kCursorOffset)
            offset = cursorPosition();
        if (offset < 0 || offset > characterCount()) {
            switch (unit) {
            case TextUnit::Before:
                return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
            case TextUnit::After:
                return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
            case TextUnit::At:
                break;
            }
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        }
        const TsEdit* field = edit();
        return textUnitAround([field](qsizetype from, qsizetype to) { return field->wholePart(from, to); },
                              field->wholeSize(), unit, offset, boundary, startOffset, endOffset);
    }

    static QString none(int* startOffset, int* endOffset)
    {
        *startOffset = *endOffset = -1;
        return {};
    }
};

} // namespace

QString textUnitOverAll(const std::function<QString(qsizetype, qsizetype)>& part, qsizetype size, TextUnit unit,
                        int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset)
{
    return TextOf(part(0, size)).unit(unit, offset, boundary, startOffset, endOffset);
}

namespace {

// A character that the rules for words join with any other of its kind
// into one word, and look across from nowhere else: a plain letter, or a
// basic Latin digit.
bool joinsWord(QChar c) { return plain(c) || (c.unicode() >= u'0' && c.unicode() <= u'9'); }

// The kind of a character that the rules for sentences never break within
// a run of, nor look into further than its first and its last character: a
// basic Latin digit, or a plain letter; or none. (They look over digits for
// the first letter after a full stop, and its case decides: a run of digits
// and letters together is not one.)
enum class SentenceKind : unsigned char { None, Digit, Letter };

SentenceKind sentenceKind(QChar c)
{
    if (c.unicode() >= u'0' && c.unicode() <= u'9')
        return SentenceKind::Digit;
    return plain(c) ? SentenceKind::Letter : SentenceKind::None;
}

// The run of characters that joins() takes that position lies in or at an
// end of, read a part at a time: a number of millions of digits is one such
// run.
template<typename Joins>
std::pair<qsizetype, qsizetype> joinedRun(const std::function<QString(qsizetype, qsizetype)>& part, qsizetype size,
                                          qsizetype position, Joins joins)
{
    constexpr qsizetype kPart = 1 << 16;
    qsizetype start = position;
    while (start > 0) {
        const qsizetype from = std::max<qsizetype>(0, start - kPart);
        const QString piece = part(from, start);
        qsizetype i = piece.size();
        while (i > 0 && joins(piece[i - 1]))
            --i;
        start = from + i;
        if (i > 0)
            break;
    }
    qsizetype end = position;
    while (end < size) {
        const qsizetype to = std::min(size, end + kPart);
        const QString piece = part(end, to);
        qsizetype i = 0;
        while (i < piece.size() && joins(piece[i]))
            ++i;
        end += i;
        if (i < piece.size())
            break;
    }
    return {start, end};
}

// A text with the middles of some long runs of joining characters left
// out, each down to its ends: no rule for words sees a difference but in
// the run's length, so its units are those of the text, with their offsets
// moved over what is left out.
class ElidedText
{
public:
    ElidedText(const std::function<QString(qsizetype, qsizetype)>& part, qsizetype size)
        : m_part(part)
        , m_size(size)
    { }

    // Leaves out the middle of [start, end), a run of joining characters
    // that lies after those left out so far. Qt's rule for sentences tells a
    // run of odd length from one of even length ("a.Z" is two sentences
    // after an odd run of letters, one after an even run), so what is left
    // out is of even length.
    void leaveOut(qsizetype start, qsizetype end)
    {
        if (end - start < kLongRun)
            return;
        const qsizetype from = start + kKept;
        const qsizetype to = end - kKept;
        m_gaps.append({from, to - (to - from) % 2});
    }

    bool elided() const { return !m_gaps.isEmpty(); }

    qsizetype size() const
    {
        qsizetype size = m_size;
        for (const Gap& gap : m_gaps)
            size -= gap.to - gap.from;
        return size;
    }

    // An offset of the text in the shorter one; one within what is left
    // out is where that was.
    qsizetype shorter(qsizetype offset) const
    {
        qsizetype left = 0;
        for (const Gap& gap : m_gaps) {
            if (offset < gap.from)
                break;
            left += std::min(offset, gap.to) - gap.from;
        }
        return offset - left;
    }

    // An offset of the shorter text in the text.
    qsizetype whole(qsizetype offset) const
    {
        qsizetype left = 0;
        for (const Gap& gap : m_gaps) {
            if (offset <= gap.from - left)
                break;
            left += gap.to - gap.from;
        }
        return offset + left;
    }

    // [from, to) of the shorter text.
    QString part(qsizetype from, qsizetype to) const
    {
        QString text;
        qsizetype at = whole(from);
        const qsizetype end = whole(to);
        for (const Gap& gap : m_gaps) {
            if (gap.from >= end)
                break;
            if (gap.to <= at)
                continue;
            text += m_part(at, gap.from);
            at = gap.to;
        }
        text += m_part(at, end);
        return text;
    }

private:
    // What is kept of each end of a run, and the shortest run left out of.
    static constexpr qsizetype kKept = 64;
    static constexpr qsizetype kLongRun = 4 * kKept + 1024;

    struct Gap
    {
        qsizetype from;
        qsizetype to;
    };

    const std::function<QString(qsizetype, qsizetype)>& m_part;
    qsizetype m_size;
    QList<Gap> m_gaps;
};

QString textUnitNear(const std::function<QString(qsizetype, qsizetype)>& part, qsizetype size, TextUnit unit,
                     int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset);

} // namespace

QString textUnitAround(const std::function<QString(qsizetype, qsizetype)>& part, qsizetype size, TextUnit unit,
                       int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset)
{
    const bool word = boundary == QAccessible::WordBoundary;
    if ((!word && boundary != QAccessible::SentenceBoundary) || offset < 0 || offset > size)
        return textUnitNear(part, size, unit, offset, boundary, startOffset, endOffset);
    // A word or a sentence of millions of letters or digits, the offset's or
    // one beside it, is found in a text with its middle left out. The runs
    // that may be the unit or beside it are the offset's and those that
    // reach into the text around it: for words, of letters and digits
    // together; for sentences, of one kind of them.
    constexpr qsizetype kAround = 256;
    const qsizetype from = std::max<qsizetype>(0, offset - kAround);
    const qsizetype to = std::min(size, offset + kAround);
    const auto runAt = [&](qsizetype position) {
        if (word)
            return joinedRun(part, size, position, joinsWord);
        // The kind of the character at position, or else of the one before.
        const QString around = part(std::max<qsizetype>(0, position - 1), std::min(size, position + 1));
        SentenceKind kind = position < size ? sentenceKind(around.back()) : SentenceKind::None;
        if (kind == SentenceKind::None && position > 0)
            kind = sentenceKind(around.front());
        if (kind == SentenceKind::None)
            return std::pair(position, position);
        return joinedRun(part, size, position, [kind](QChar c) { return sentenceKind(c) == kind; });
    };
    // Each run is read once: a run of millions is most often all of them.
    const auto at = runAt(offset);
    const auto before = at.first <= from ? at : runAt(from);
    const auto after = at.second >= to ? at : runAt(to);
    ElidedText shorter(part, size);
    qsizetype elidedTo = 0;
    for (const auto& [start, end] : {before, at, after}) {
        if (start >= elidedTo) {
            shorter.leaveOut(start, end);
            elidedTo = end;
        }
    }
    if (!shorter.elided())
        return textUnitNear(part, size, unit, offset, boundary, startOffset, endOffset);
    const auto shorterPart
        = [&shorter](qsizetype partFrom, qsizetype partTo) { return shorter.part(partFrom, partTo); };
    int start = -1;
    int end = -1;
    (void)textUnitNear(shorterPart, shorter.size(), unit, int(shorter.shorter(offset)), boundary, &start, &end);
    if (start < 0) {
        *startOffset = start;
        *endOffset = end;
        return {};
    }
    *startOffset = int(shorter.whole(start));
    *endOffset = int(shorter.whole(end));
    return part(*startOffset, *endOffset);
}

namespace {

QString textUnitNear(const std::function<QString(qsizetype, qsizetype)>& part, qsizetype size, TextUnit unit,
                     int offset, QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset)
{
    const bool local = offset >= 0 && offset <= size
        && (boundary == QAccessible::CharBoundary || boundary == QAccessible::WordBoundary
            || boundary == QAccessible::SentenceBoundary);
    // In a text of basic Latin alone, characters and words may be cut at
    // anywhere; a sentence's end may look further on, over digits and
    // punctuation to a small letter. The text is read for that only where a
    // cut amid letters is not to be had.
    std::optional<bool> basicLatinText;
    const auto wholeBasicLatin = [&] {
        if (!basicLatinText)
            basicLatinText = boundary != QAccessible::SentenceBoundary && allBasicLatin(part, size);
        return *basicLatinText;
    };
    for (qsizetype reach = 256; local && 4 * reach < size; reach *= 4) {
        const qsizetype from = std::max<qsizetype>(0, offset - reach);
        const qsizetype to = std::min(size, offset + reach);
        const QString piece = part(from, to);
        // A cut at p lies between p - 1 and p, amid four plain characters.
        const auto cuttable = [&](qsizetype p) {
            for (qsizetype i = p - 2; i < p + 2; ++i) {
                if (!plain(piece[i - from]) && !wholeBasicLatin())
                    return false;
            }
            return true;
        };
        qsizetype start = 0;
        if (from > 0) {
            start = -1;
            for (qsizetype p = offset - reach / 2; p >= from + 2 && start < 0; --p)
                start = cuttable(p) ? p : -1;
        }
        qsizetype end = size;
        if (to < size) {
            end = -1;
            for (qsizetype p = offset + reach / 2; p <= to - 2 && end < 0; ++p)
                end = cuttable(p) ? p : -1;
        }
        if (start < 0 || end < 0)
            continue;
        // The answer holds where the unit does not reach a cut.
        int unitStart = -1;
        int unitEnd = -1;
        QString text = TextOf(piece.mid(start - from, end - start))
                           .unit(unit, int(offset - start), boundary, &unitStart, &unitEnd);
        const bool whole = start == 0 && end == size;
        const bool within
            = unitStart >= 0 ? (unitStart > 0 || start == 0) && (start + unitEnd < end || end == size) : whole;
        if (within) {
            *startOffset = unitStart >= 0 ? int(start + unitStart) : unitStart;
            *endOffset = unitStart >= 0 ? int(start + unitEnd) : unitEnd;
            return text;
        }
    }
    return textUnitOverAll(part, size, unit, offset, boundary, startOffset, endOffset);
}

QAccessibleInterface* accessibleEdit(const QString& className, QObject* object)
{
    if (className == QLatin1String(TsEdit::staticMetaObject.className()) && object && object->isWidgetType())
        return new AccessibleEdit(static_cast<TsEdit*>(object));
    return nullptr;
}

// The handler that was there before ours, which ours hands every event on
// to; where there was none, Qt's own way to the platform.
QAccessible::UpdateHandler g_previousHandler = nullptr;

void translateEvent(QAccessibleEvent* event)
{
    if (auto* edit = qobject_cast<TsEdit*>(event->object()))
        edit->sendWindowAccessibleEvent(event);
    else
        sendAccessibleEvent(event);
}

} // namespace

void sendAccessibleEvent(QAccessibleEvent* event)
{
    if (g_previousHandler) {
        g_previousHandler(event);
        return;
    }
    // Qt hands an event to the platform where no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(translateEvent);
}

void installAccessibleEdit()
{
    toolkit::installAccessibleFactory(accessibleEdit);
    static const bool installed = [] {
        g_previousHandler = QAccessible::installUpdateHandler(translateEvent);
        return true;
    }();
    (void)installed;
}

} // namespace kestrival::skin
