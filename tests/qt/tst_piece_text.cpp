// SPDX-License-Identifier: MIT
// The text the edit keeps in pieces, against a plain QString: random
// replacements, slices and reads with fixed seeds, for pieces of every
// shortness; what it shares with the strings it came from; and the moves by
// words and characters over the pieces and a window's text, against the same
// moves over the text in one string. No widget is made.
#include "skin/piece_text.h"
#include "skin/text_pieces.h"

#include <QTest>

#include <random>

using kestrival::skin::PieceText;
using kestrival::skin::TextPieces;

class PieceTextTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { PieceText::setShortPiece(m_shortPiece); }
    void actsAsAString_data();
    void actsAsAString();
    void aLongTextSharesItsStringAndAShortPartHasItsOwn();
    void movesOverPiecesAsOverOneString_data() { actsAsAString_data(); }
    void movesOverPiecesAsOverOneString();

private:
    const qsizetype m_shortPiece = PieceText::shortPiece();
};

void PieceTextTest::actsAsAString_data()
{
    QTest::addColumn<qsizetype>("shortPiece");
    QTest::addColumn<quint64>("seed");
    for (qsizetype shortPiece : {1, 3, 50, 1 << 16}) {
        for (quint64 seed = 1; seed <= 5; ++seed)
            QTest::addRow("pieces under %lld, seed %llu", qlonglong(shortPiece), qulonglong(seed))
                << shortPiece << seed;
    }
}

void PieceTextTest::actsAsAString()
{
    QFETCH(qsizetype, shortPiece);
    QFETCH(quint64, seed);
    PieceText::setShortPiece(shortPiece);
    std::mt19937_64 random(seed);
    const auto below = [&random](qsizetype n) { return std::uniform_int_distribution<qsizetype>(0, n - 1)(random); };
    const auto someText = [&] {
        QString text;
        const qsizetype size = below(4) == 0 ? 200 + below(300) : below(12);
        for (qsizetype i = 0; i < size; ++i)
            text.append(QChar(char16_t(u'a' + below(26))));
        return text;
    };
    const auto range = [&](qsizetype size) {
        const qsizetype from = below(size + 1);
        return std::pair{from, from + below(size - from + 1)};
    };
    // The texts and what they must equal; the texts take parts of one
    // another, so that pieces are shared among them.
    QList<PieceText> texts{PieceText(someText()), PieceText()};
    QList<QString> expected{texts[0].toString(), QString()};
    for (int step = 0; step < 2000; ++step) {
        const qsizetype which = below(texts.size());
        PieceText& text = texts[which];
        QString& plain = expected[which];
        const auto [from, to] = range(plain.size());
        switch (below(5)) {
        case 0: {
            const qsizetype other = below(texts.size());
            const auto [otherFrom, otherTo] = range(expected[other].size());
            const PieceText part = texts[other].sliced(otherFrom, otherTo);
            plain.replace(from, to - from, expected[other].sliced(otherFrom, otherTo - otherFrom));
            text.replace(from, to, part);
            break;
        }
        case 1: {
            const QString inserted = someText();
            plain.replace(from, to - from, inserted);
            text.replace(from, to, inserted);
            break;
        }
        case 2:
            if (texts.size() < 6) {
                const PieceText part = text.sliced(from, to);
                const QString plainPart = plain.sliced(from, to - from);
                texts.append(part);
                expected.append(plainPart);
            }
            break;
        case 3:
            QCOMPARE(text.toString(from, to), plain.sliced(from, to - from));
            QVERIFY(text.equals(from, plain.sliced(from, to - from)));
            if (to < plain.size())
                QVERIFY(!text.equals(from, plain.sliced(from, to - from) + QChar(u'#')));
            break;
        default:
            text.append(PieceText(someText()).sliced(0, 0));
            break;
        }
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QCOMPARE(texts[i].size(), expected[i].size());
            if (!expected[i].isEmpty()) {
                const qsizetype at = below(expected[i].size());
                QCOMPARE(texts[i].at(at), expected[i].at(at));
            }
        }
        QCOMPARE(texts[which].toString(), expected[which]);
    }
}

void PieceTextTest::aLongTextSharesItsStringAndAShortPartHasItsOwn()
{
    PieceText::setShortPiece(100);
    const QString pasted(1000, QLatin1Char('7'));
    PieceText text(pasted);
    text.replace(500, 501, QStringLiteral("5"));
    // Both long halves are still the pasted string's, and so is all of it.
    QVERIFY(!pasted.isDetached());
    QVERIFY(PieceText(pasted).toString().constData() == pasted.constData());
    // A short part copies its characters, and no longer holds the string.
    text = text.sliced(495, 505);
    QVERIFY(pasted.isDetached());
    QCOMPARE(text.toString(), QStringLiteral("7777757777"));
}

// Texts of runs of word characters, blanks, separators, marks and
// surrogate pairs, long runs among them (a scan reads eight at a time), in
// pieces as short as the row says, with a window's text of their own.
void PieceTextTest::movesOverPiecesAsOverOneString()
{
    QFETCH(qsizetype, shortPiece);
    QFETCH(quint64, seed);
    std::mt19937_64 random(seed);
    const auto below = [&random](qsizetype n) { return std::uniform_int_distribution<qsizetype>(0, n - 1)(random); };
    const QStringList kinds{QStringLiteral("7"), QStringLiteral("a"),      QStringLiteral(" "),
                            QStringLiteral("."), QStringLiteral("\u0301"), QStringLiteral("\U0001F600"),
                            QStringLiteral("ж")};
    PieceText::setShortPiece(shortPiece);
    for (int round = 0; round < 20; ++round) {
        QString whole;
        const qsizetype length = 300 + below(3000);
        while (whole.size() < length)
            whole += kinds[below(kinds.size())].repeated(below(4) == 0 ? 1 + below(200) : 1 + below(3));
        // The pieces: the text built from parts, each its own string.
        PieceText text;
        for (qsizetype at = 0; at < whole.size();) {
            const qsizetype size = std::min(whole.size() - at, 1 + below(40));
            text.append(PieceText(whole.mid(at, size)));
            at += size;
        }
        QCOMPARE(text.toString(), whole);
        const qsizetype windowStart = below(whole.size() + 1);
        const qsizetype windowEnd = windowStart + below(whole.size() - windowStart + 1);
        const QString shown = whole.mid(windowStart, windowEnd - windowStart);
        const TextPieces pieces(text, windowStart, windowEnd, shown);
        const PieceText one(whole);
        const TextPieces string(one, 0, 0, QStringView());
        QCOMPARE(pieces.size(), whole.size());
        for (int probe = 0; probe < 50; ++probe) {
            const qsizetype at = below(whole.size() + 1);
            const qsizetype within = std::min(at, whole.size() - 1);
            const QString where = QStringLiteral("round %1, position %2").arg(round).arg(at);
            QVERIFY2(pieces.previousWordStop(at) == string.previousWordStop(at), qPrintable(where));
            QVERIFY2(pieces.nextWordStop(at) == string.nextWordStop(at), qPrintable(where));
            QVERIFY2(pieces.wordAt(within) == string.wordAt(within), qPrintable(where));
            QVERIFY2(pieces.graphemeAfter(at) == string.graphemeAfter(at), qPrintable(where));
            QVERIFY2(pieces.graphemeBefore(at) == string.graphemeBefore(at), qPrintable(where));
            QVERIFY2(pieces.part(at, whole.size()) == whole.mid(at), qPrintable(where));
        }
    }
}

QTEST_APPLESS_MAIN(PieceTextTest)
#include "tst_piece_text.moc"
