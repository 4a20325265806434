// SPDX-License-Identifier: MIT
// The skinned edit with texts longer than the window it shows: the same keys
// must do to the whole text what they do in a plain QLineEdit that holds it.
#include "skin/skinned_controls.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

using kestrival::skin::TsEdit;

namespace {

constexpr qsizetype kLong = 2 * TsEdit::kWindow + 100;

// "0123456789" over and over: every position shows in what is cut or copied.
QString counting(qsizetype size)
{
    QString text;
    for (qsizetype i = 0; i < size; ++i)
        text += QChar(char16_t(u'0' + i % 10));
    return text;
}

// Keys as QKeySequence spells them, blank-separated; "Left*800" is Left
// pressed 800 times, and "DoubleClick" a double click on the text.
void press(QWidget* edit, const QString& keys)
{
    for (const QString& token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token == QLatin1String("DoubleClick")) {
            // The line edit places its text when it paints.
            edit->repaint();
            QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(8, edit->height() / 2));
            continue;
        }
        const QStringList parts = token.split(QLatin1Char('*'));
        const QKeyCombination key = QKeySequence::fromString(parts[0])[0];
        const int times = parts.size() > 1 ? parts[1].toInt() : 1;
        for (int i = 0; i < times; ++i)
            QTest::keyClick(edit, key.key(), key.keyboardModifiers());
    }
}

struct Outcome
{
    QString text;
    QString clipboard;
};

// The whole text of either kind of edit.
QString textOf(const QLineEdit* edit) { return edit->text(); }
QString textOf(const TsEdit* edit) { return edit->wholeText(); }
void setTextOf(QLineEdit* edit, const QString& text) { edit->setText(text); }
void setTextOf(TsEdit* edit, const QString& text) { edit->setWholeText(text); }

// The same text and keys in an edit, from a clipboard that holds the given
// text; the edit's history goes with its old text.
template<typename Edit>
Outcome run(Edit* edit, const QString& text, const QString& clipboard, const QString& keys)
{
    setTextOf(edit, text);
    edit->setFocus();
    QGuiApplication::clipboard()->setText(clipboard);
    press(edit, keys);
    return {textOf(edit), QGuiApplication::clipboard()->text()};
}

} // namespace

// One window for all cases, with the plain line edit that shows what the
// keys should do beside the skinned edit; a window of its own for each case
// takes seconds under Wine.
class EditTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keysActOnTheWholeText_data();
    void keysActOnTheWholeText();
    void contextMenuActsOnTheWholeText();
    void theLineEditHoldsOnlyAWindow();

private:
    QWidget m_window;
    QLineEdit* m_plain = nullptr;
    TsEdit* m_edit = nullptr;
};

void EditTest::initTestCase()
{
    m_plain = new QLineEdit(&m_window);
    m_plain->setGeometry(0, 0, 121, 21);
    m_plain->setMaxLength(std::numeric_limits<int>::max());
    m_edit = new TsEdit(&m_window);
    m_edit->setGeometry(0, 30, 121, 21);
    m_window.resize(130, 60);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

void EditTest::keysActOnTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys");

    const QString digits = counting(kLong);
    const QString words = QStringLiteral("12 ") + QString(kLong, QLatin1Char('7')) + QStringLiteral(" 34 56");
    const QString faces = QString(kLong, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("\U0001F600"));
    const QString lines = QString(kLong / 2, QLatin1Char('1')) + QStringLiteral("\n\r\u2028") + counting(kLong);
    const QString pasted = counting(kLong);
    // A typed "5" at the end shows where the cursor was.
    // clang-format off
    QTest::newRow("End, a key")                        << digits << QString() << "Home End 5";
    QTest::newRow("Home, a key")                       << digits << QString() << "Home 5";
    QTest::newRow("right across the window's edges")   << digits << QString() << "Home Right*800 5";
    QTest::newRow("left across the window's edges")    << digits << QString() << "Left*800 5";
    QTest::newRow("select all, copy")                  << digits << QString() << "Ctrl+A Ctrl+C";
    QTest::newRow("select all, a key")                 << digits << QString() << "Ctrl+A 5";
    QTest::newRow("select all, Left, a key")           << digits << QString() << "Ctrl+A Left 5";
    QTest::newRow("select all, Right, a key")          << digits << QString() << "Ctrl+A Right 5";
    QTest::newRow("select to the start, Delete")       << digits << QString() << "Left*100 Shift+Home Del";
    QTest::newRow("select to the end, cut")            << digits << QString() << "Home Right*10 Shift+End Ctrl+X";
    QTest::newRow("select left across edges, a key")   << digits << QString() << "Shift+Left*800 5";
    QTest::newRow("select, then Backspace")            << digits << QString() << "Home Shift+End Backspace 5";
    QTest::newRow("delete to the end of the line")     << digits << QString() << "Home Right*5 Ctrl+K";
    QTest::newRow("a word left over a long number")    << words  << QString() << "Left*4 Ctrl+Left 5";
    QTest::newRow("words right over a long number")    << words  << QString() << "Home Ctrl+Right Ctrl+Right 5";
    QTest::newRow("select a word left, copy")          << words  << QString() << "Left*6 Ctrl+Shift+Left Ctrl+C";
    QTest::newRow("double click a long number, copy")  << words  << QString() << "End Left*10 DoubleClick Ctrl+C";
    QTest::newRow("Ctrl+Backspace a long number")      << words  << QString() << "Left*6 Ctrl+Backspace";
    QTest::newRow("Ctrl+Delete a long number")         << words  << QString() << "Home Right*3 Ctrl+Del";
    QTest::newRow("surrogate pairs across edges")      << faces  << QString() << "Home Right*800 5 End 6 Ctrl+A Ctrl+C";
    QTest::newRow("line breaks stay")                  << lines  << QString() << "Home Right*1100 5 Ctrl+A Ctrl+C";
    QTest::newRow("paste a long text")                 << QStringLiteral("12") << pasted << "Home Right Ctrl+V 5";
    QTest::newRow("paste over a long selection")       << digits << QStringLiteral("9") << "Shift+Home Ctrl+V 5";
    QTest::newRow("paste, undo")                       << QStringLiteral("12") << pasted << "Ctrl+V Ctrl+Z";
    QTest::newRow("paste, undo, redo")                 << QStringLiteral("12") << pasted << "Ctrl+V Ctrl+Z Ctrl+Shift+Z";
    QTest::newRow("a key, move the window, undo")      << digits << QString() << "Home 5 End Ctrl+Z";
    QTest::newRow("select all, a key, undo")           << digits << QString() << "Ctrl+A 5 Ctrl+Z";
    // clang-format on
}

void EditTest::keysActOnTheWholeText()
{
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    const Outcome expected = run(m_plain, text, clipboard, keys);
    const Outcome actual = run(m_edit, text, clipboard, keys);
    QCOMPARE(actual.text.size(), expected.text.size());
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.clipboard.size(), expected.clipboard.size());
    QCOMPARE(actual.clipboard, expected.clipboard);
}

// What keeps a pasted text of millions of characters from stalling the
// window: the line edit beneath lays out only its window.
void EditTest::contextMenuActsOnTheWholeText()
{
    const QString text = counting(kLong);
    m_edit->setWholeText(text);
    m_edit->setFocus();
    // Chooses the menu's item of that caption (the shortcut after a tab).
    const auto choose = [this](const QString& caption) {
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_edit->mapToGlobal(at));
        QCoreApplication::sendEvent(m_edit, &event);
        auto* menu = m_edit->findChild<QMenu*>();
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        const auto action = std::find_if(actions.begin(), actions.end(), [&caption](QAction* item) {
            return item->text().section(QLatin1Char('\t'), 0, 0) == caption;
        });
        QVERIFY2(action != actions.end() && (*action)->isEnabled(), qPrintable(caption));
        (*action)->trigger();
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    choose(QStringLiteral("Select All"));
    choose(QStringLiteral("&Copy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    choose(QStringLiteral("Delete"));
    QCOMPARE(m_edit->wholeText(), QString());
    // Undone, the text comes back selected, as in the line edit; the paste
    // then goes in its place.
    choose(QStringLiteral("&Undo"));
    QCOMPARE(m_edit->wholeText(), text);
    QCOMPARE(m_edit->wholeSelection(), std::make_pair(qsizetype(0), text.size()));
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    choose(QStringLiteral("&Paste"));
    QCOMPARE(m_edit->wholeText(), QStringLiteral("5"));
}

void EditTest::theLineEditHoldsOnlyAWindow()
{
    const QString huge(10'000'000, QLatin1Char('7'));
    m_edit->setWholeText(QString());
    m_edit->setFocus();
    QGuiApplication::clipboard()->setText(huge);
    QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
    for (const QString& keys :
         {QString(), QStringLiteral("Home"), QStringLiteral("Right*600"), QStringLiteral("End")}) {
        press(m_edit, keys);
        QVERIFY2(m_edit->QLineEdit::text().size() <= 2 * TsEdit::kWindow, qPrintable(keys));
    }
    QCOMPARE(m_edit->wholeText(), huge);
}

QTEST_MAIN(EditTest)
#include "tst_edit.moc"
