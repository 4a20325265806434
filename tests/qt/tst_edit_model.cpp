// SPDX-License-Identifier: MIT
// The long-text field's model, without a widget: edits, moves, undo and redo
// in the line edit's groups, over short texts, texts longer than the field's
// window and texts in many pieces. The expected texts, cursors and
// selections follow the line edit's rules, worked by hand: typing, Backspace
// and Delete each join what came before them of their own kind; a move, a
// selection's removal and a paste begin a group; an undo takes one group
// back and puts the cursor where the group began; a redo stops where the
// line edit noted its cursor as the next group began: past the first
// character typed, or before the first deleted backwards.
#include "skin/edit_model.h"
#include "skin/piece_text.h"

#include <QTest>

using kestrival::skin::EditModel;
using kestrival::skin::PieceText;

namespace {

QString counting(qsizetype size)
{
    QString text;
    for (qsizetype i = 0; i < size; ++i)
        text.append(QChar(char16_t(u'0' + i % 10)));
    return text;
}

// Runs a script of calls separated by blanks: "type:TEXT", "paste:TEXT",
// "move:N", "mark:N" (a move that selects), "select:START,LENGTH", "all",
// "word" (select the word at N: "word:N"), "left" and "right" (a grapheme),
// "wordback" and "wordnext" (to a word stop), "bs", "del", "deleteselected",
// "undo", "redo", "ime:COMMIT,START,LENGTH". In TEXT, "_" stands for a blank.
void run(EditModel& model, const QString& script)
{
    for (const QString& call : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = call.section(QLatin1Char(':'), 0, 0);
        QString argument = call.section(QLatin1Char(':'), 1);
        argument.replace(QLatin1Char('_'), QLatin1Char(' '));
        const QStringList numbers = argument.split(QLatin1Char(','));
        const auto number = [&](int i) { return numbers.value(i).toLongLong(); };
        if (name == QLatin1String("type"))
            model.insert(argument);
        else if (name == QLatin1String("paste"))
            model.paste(argument);
        else if (name == QLatin1String("move"))
            model.moveCursor(number(0));
        else if (name == QLatin1String("mark"))
            model.moveCursor(number(0), true);
        else if (name == QLatin1String("select"))
            model.setSelection(number(0), number(1));
        else if (name == QLatin1String("all"))
            model.selectAll();
        else if (name == QLatin1String("word"))
            model.selectWordAt(number(0));
        else if (name == QLatin1String("left"))
            model.moveCursor(model.graphemeBefore(model.cursor()));
        else if (name == QLatin1String("right"))
            model.moveCursor(model.graphemeAfter(model.cursor()));
        else if (name == QLatin1String("wordback"))
            model.moveCursor(model.previousWordStop(model.cursor()));
        else if (name == QLatin1String("wordnext"))
            model.moveCursor(model.nextWordStop(model.cursor()));
        else if (name == QLatin1String("bs"))
            model.backspace();
        else if (name == QLatin1String("del"))
            model.del();
        else if (name == QLatin1String("deleteselected"))
            model.deleteSelected();
        else if (name == QLatin1String("undo"))
            model.undo();
        else if (name == QLatin1String("redo"))
            model.redo();
        else if (name == QLatin1String("ime"))
            model.inputMethodEdit(numbers.value(0), number(1), number(2), true);
        else
            QFAIL(qPrintable(QStringLiteral("no such call: ") + call));
    }
}

} // namespace

class EditModelTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { PieceText::setShortPiece(m_shortPiece); }
    void editsAndTakesBackAsTheLineEdit_data();
    void editsAndTakesBackAsTheLineEdit();
    void reportsEachChangeOfTheText();
    void theHistoryKeepsWithinItsLimit();

private:
    const qsizetype m_shortPiece = PieceText::shortPiece();
};

void EditModelTest::editsAndTakesBackAsTheLineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qsizetype>("cursor");
    QTest::addColumn<qsizetype>("anchor");

    const QString digits = counting(3000);
    const auto without = [&](qsizetype from, qsizetype count) { return QString(digits).remove(from, count); };
    const auto with = [&](qsizetype at, const QString& text) { return QString(digits).insert(at, text); };

    // clang-format off
    // Typing, Backspace and Delete, and their groups.
    QTest::newRow("typing is one group") << QString() << "type:a type:b type:c undo" << QString() << qsizetype(0) << qsizetype(0);
    QTest::newRow("a move ends the group") << QString() << "type:ab move:1 type:x undo" << "ab" << qsizetype(1) << qsizetype(1);
    QTest::newRow("a move back, then the rest") << QString() << "type:ab move:1 type:x undo undo" << QString() << qsizetype(0) << qsizetype(0);
    QTest::newRow("Backspace after typing, undo") << QString() << "type:abc bs bs undo" << "abc" << qsizetype(3) << qsizetype(3);
    QTest::newRow("typing after undoing Backspace") << QString() << "type:ab bs undo type:c undo" << QString() << qsizetype(0) << qsizetype(0);
    QTest::newRow("Delete runs, undo") << "abc" << "move:0 del del undo" << "abc" << qsizetype(0) << qsizetype(0);
    QTest::newRow("Delete after Backspace") << "abcd" << "move:2 bs del undo" << "acd" << qsizetype(1) << qsizetype(1);
    QTest::newRow("a move to where it is ends nothing") << QString() << "type:ab move:2 type:c undo" << QString() << qsizetype(0) << qsizetype(0);
    // Characters of more than one code unit.
    QTest::newRow("Delete takes a letter with its mark") << QStringLiteral("e\u0301x") << "move:0 del" << "x" << qsizetype(0) << qsizetype(0);
    QTest::newRow("Backspace takes the mark alone") << QStringLiteral("e\u0301") << "bs" << "e" << qsizetype(1) << qsizetype(1);
    QTest::newRow("Backspace takes a surrogate pair") << QStringLiteral("a\U0001F600") << "bs" << "a" << qsizetype(1) << qsizetype(1);
    QTest::newRow("Left over a surrogate pair") << QStringLiteral("a\U0001F600") << "left" << QStringLiteral("a\U0001F600") << qsizetype(1) << qsizetype(1);
    QTest::newRow("Right over a letter and its mark") << QStringLiteral("e\u0301x") << "move:0 right" << QStringLiteral("e\u0301x") << qsizetype(2) << qsizetype(2);
    // Selections: their removal begins a group, and what follows joins it.
    QTest::newRow("typing over a selection, undo") << "hello" << "all type:x undo" << "hello" << qsizetype(5) << qsizetype(0);
    QTest::newRow("typing over a selection, undo, redo") << "hello" << "all type:x undo redo" << "x" << qsizetype(1) << qsizetype(1);
    QTest::newRow("a selection back to front, Delete, undo") << "hello" << "select:4,-3 del undo" << "hello" << qsizetype(1) << qsizetype(4);
    QTest::newRow("Backspace after a selection's removal joins it") << "hello" << "select:1,2 del bs undo" << "hello" << qsizetype(3) << qsizetype(1);
    QTest::newRow("select all is a move, even at the end") << QString() << "type:ab all move:2 type:c undo" << "ab" << qsizetype(2) << qsizetype(2);
    QTest::newRow("extending a selection with a move") << "hello" << "move:1 mark:3 mark:4 type:x" << "hxo" << qsizetype(2) << qsizetype(2);
    QTest::newRow("a word selected") << "ab cd  ef" << "word:4" << "ab cd  ef" << qsizetype(5) << qsizetype(3);
    QTest::newRow("setSelection past the end stops there") << "hello" << "select:3,10" << "hello" << qsizetype(5) << qsizetype(3);
    QTest::newRow("setSelection outside the text does nothing") << "hello" << "move:2 select:9,1" << "hello" << qsizetype(2) << qsizetype(2);
    // A redo after a selection's removal with the cursor at its start
    // selects nothing: the line edit's note would select from before the
    // text.
    QTest::newRow("redo of a one-letter selection removed") << "ab" << "select:1,-1 del undo redo" << "b" << qsizetype(0) << qsizetype(0);
    // Pastes and the context menu's Delete are groups of their own.
    QTest::newRow("a paste between typing") << QString() << "type:ab paste:cd type:e undo" << "abcd" << qsizetype(4) << qsizetype(4);
    QTest::newRow("a paste, undo twice") << QString() << "type:ab paste:cd type:e undo undo" << "ab" << qsizetype(2) << qsizetype(2);
    QTest::newRow("typing after the menu's Delete") << "hello" << "select:0,2 deleteselected type:x undo" << "llo" << qsizetype(0) << qsizetype(0);
    QTest::newRow("the menu's Delete, undo") << "hello" << "select:0,2 deleteselected type:x undo undo" << "hello" << qsizetype(2) << qsizetype(0);
    QTest::newRow("an empty paste with nothing selected") << "ab" << "paste: undo" << "ab" << qsizetype(2) << qsizetype(2);
    // Redo: each group again, and the cursor where the next group began.
    QTest::newRow("redo stops where the next group began") << QString() << "type:ab move:0 type:x undo undo redo" << "ab" << qsizetype(1) << qsizetype(1);
    QTest::newRow("redo stops before a paste's typing") << "0000" << "move:3 paste:ab type:x undo undo redo" << "000ab0" << qsizetype(6) << qsizetype(6);
    QTest::newRow("redo stops before Backspace") << "abcd" << "bs move:2 bs undo undo redo" << "abc" << qsizetype(1) << qsizetype(1);
    QTest::newRow("redo stops before Delete") << "abcd" << "move:0 del move:2 del undo undo redo" << "bcd" << qsizetype(2) << qsizetype(2);
    QTest::newRow("redo, redo") << QString() << "type:ab move:0 type:x undo undo redo redo" << "xab" << qsizetype(1) << qsizetype(1);
    QTest::newRow("an edit clears what could be redone") << QString() << "type:ab move:0 type:x undo type:y redo" << "yab" << qsizetype(1) << qsizetype(1);
    QTest::newRow("undo with nothing to undo") << "abc" << "undo undo" << "abc" << qsizetype(3) << qsizetype(3);
    QTest::newRow("redo with nothing to redo") << QString() << "type:a redo" << "a" << qsizetype(1) << qsizetype(1);
    // Input methods: the selection goes, and what is committed joins that.
    QTest::newRow("a commit over a selection, undo") << "hello" << "select:1,3 ime:x,0,0 undo" << "hello" << qsizetype(4) << qsizetype(1);
    QTest::newRow("a commit that replaces before the cursor") << "hello" << "ime:J,-2,2" << "helJ" << qsizetype(4) << qsizetype(4);
    // Long texts in many pieces: edits far apart, each taken back exactly.
    QTest::newRow("long: typing, Backspace, Delete, undo") << digits << "move:1500 type:abc bs move:10 del" << with(1500, "ab").remove(10, 1) << qsizetype(10) << qsizetype(10);
    QTest::newRow("long: each undone in turn") << digits << "move:1500 type:abc bs move:10 del undo undo undo" << digits << qsizetype(1500) << qsizetype(1500);
    QTest::newRow("long: undone, redone") << digits << "move:1500 type:abc bs move:10 del undo undo undo redo redo redo" << with(1500, "ab").remove(10, 1) << qsizetype(10) << qsizetype(10);
    QTest::newRow("long: a selection across it, typed over") << digits << "move:5 mark:2995 type:x" << digits.first(5) + "x" + digits.sliced(2995) << qsizetype(6) << qsizetype(6);
    QTest::newRow("long: the same, undone") << digits << "move:5 mark:2995 type:x undo" << digits << qsizetype(2995) << qsizetype(5);
    QTest::newRow("long: Backspace a hundred times, undo") << digits << QStringLiteral("move:2000 ") + QStringLiteral("bs ").repeated(100) + QStringLiteral("undo") << digits << qsizetype(2000) << qsizetype(2000);
    QTest::newRow("long: Backspace a hundred times") << digits << QStringLiteral("move:2000 ") + QStringLiteral("bs ").repeated(100) << without(1900, 100) << qsizetype(1900) << qsizetype(1900);
    QTest::newRow("long: a word move over a number") << digits + " ab" << "move:0 wordnext" << digits + " ab" << qsizetype(3001) << qsizetype(3001);
    QTest::newRow("long: a word move back over a number") << "ab " + digits << "wordback" << "ab " + digits << qsizetype(3) << qsizetype(3);
    // clang-format on
}

void EditModelTest::editsAndTakesBackAsTheLineEdit()
{
    QFETCH(QString, text);
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QFETCH(qsizetype, cursor);
    QFETCH(qsizetype, anchor);
    // Each row in one piece, and in pieces of three characters or fewer,
    // so that every edit meets the edges of pieces.
    for (qsizetype shortPiece : {qsizetype(1) << 16, qsizetype(3)}) {
        PieceText::setShortPiece(shortPiece);
        EditModel model;
        model.setText(text);
        run(model, script);
        const QString where = QStringLiteral("pieces under %1").arg(shortPiece);
        QVERIFY2(model.text().toString() == expected, qPrintable(where));
        QVERIFY2(model.cursor() == cursor, qPrintable(where + QStringLiteral(": cursor %1").arg(model.cursor())));
        QVERIFY2(model.anchor() == anchor, qPrintable(where + QStringLiteral(": anchor %1").arg(model.anchor())));
    }
}

// Each change is reported once, in order, as what stood where and what
// stands there now; the field shows and announces the changes from these.
void EditModelTest::reportsEachChangeOfTheText()
{
    EditModel model;
    model.setText(QStringLiteral("abc"));
    model.takeChanges();
    run(model, QStringLiteral("move:1 type:xy select:0,4 type:z undo"));
    const QList<EditModel::Change> changes = model.takeChanges();
    QStringList seen;
    for (const EditModel::Change& change : changes)
        seen.append(
            QStringLiteral("%1:%2>%3").arg(change.from).arg(change.removed.toString(), change.inserted.toString()));
    const QStringList expected{QStringLiteral("1:>xy"), QStringLiteral("0:axyb>"), QStringLiteral("0:>z"),
                               QStringLiteral("0:z>"), QStringLiteral("0:>axyb")};
    QCOMPARE(seen, expected);
    QVERIFY(model.takeChanges().isEmpty());
}

// The history holds at most about its limit in characters beside its
// latest group: the oldest groups go whole, and an undo then stops there.
void EditModelTest::theHistoryKeepsWithinItsLimit()
{
    const QString half(EditModel::kHistoryCharacters / 2 + 1, QLatin1Char('7'));
    EditModel model;
    model.paste(half);
    model.paste(QStringLiteral("a"));
    model.paste(half);
    model.undo();
    QCOMPARE(model.size(), half.size() + 1);
    model.undo();
    QCOMPARE(model.size(), half.size());
    // The first paste went once the third came: nothing is left to undo.
    QVERIFY(!model.isUndoAvailable());
    model.undo();
    QCOMPARE(model.size(), half.size());
}

QTEST_APPLESS_MAIN(EditModelTest)
#include "tst_edit_model.moc"
