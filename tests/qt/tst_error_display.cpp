// SPDX-License-Identifier: MIT
// The error display: the box a rejected run shows, how it fits the screen,
// what it shows of a long text, and what it reads out.
#include "skin/skinned_controls.h"
#include "tests/support/modal_box.h"
#include "tests/support/text_lines.h"
#include "tests/support/window_test.h"
#include "toolkit/application.h"

#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QTextLayout>

#include <algorithm>
#include <functional>

using kestrival::toolkit::ErrorBox;

// Rejects entries in the real window and compares the error box that comes up with the full
// message behind it. In the tests that open a real box, a handler is installed first, then the
// entry is submitted; the handler's callback copies what it needs from the open box and clicks OK,
// and the checks run on the copies afterwards. Two tests open no box: one calls shownText directly
// on hand-made ErrorBox values, the other reads the boxes recorded in m_boxes. Throughout, the
// full message stays separate from its shown form, which may be cut and carries invisible marks.
class ErrorDisplayTest : public kestrival::tests::WindowTest
{
    Q_OBJECT

private slots:
    void aRejectedRunShowsAModalErrorBoxOverTheWindow();
    void errorBoxFitsTheScreen_data();
    void errorBoxFitsTheScreen();
    void shownTextCutsAndIsolatesTheQuote_data();
    void shownTextCutsAndIsolatesTheQuote();
    void errorBoxReadsOutTheMessage_data();
    void errorBoxReadsOutTheMessage();
    void hugeRankTextIsShownAbridged();
};

void ErrorDisplayTest::aRejectedRunShowsAModalErrorBoxOverTheWindow()
{
    QVERIFY(showWindowWithRealBoxes());

    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    bool modal = false;
    // Must exist before calculate() is called, since the box opens during that call. The callback
    // only copies values out; the comparisons wait until the box has been answered.
    kestrival::tests::ModalBoxHandler handler([&](QMessageBox* box) {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons();
        modal = box->isModal() && box->parentWidget() == m_form.get();
        box->button(QMessageBox::Ok)->click();
    });
    calculate(QStringLiteral("1"), QStringLiteral("1.5"));
    // Comes before the comparisons: without a handled box, the copies would still hold their
    // initial values.
    QVERIFY(handler.handled());
    QCOMPARE(caption, QStringLiteral("kestrival_qt_error_display_tests"));
    // The quote sits between U+2068 and U+2069, inside the apostrophes. The exact match also shows
    // that so short a text gets no U+200B break marks.
    QCOMPARE(text, QStringLiteral("''\u20681.5\u2069'' is not a valid integer value."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons.size(), 1);
    QVERIFY(modal);
    QVERIFY(m_form->isVisible());
}

void ErrorDisplayTest::errorBoxFitsTheScreen_data()
{
    // True sends the text through the window as an entry to convert, so the box quotes it; false
    // hands it to showException() as the whole message, with no quote.
    QTest::addColumn<bool>("conversion");
    QTest::addColumn<QString>("text");
    // Each line is a "1" followed by its separator, so the text also ends in one: 60 lines with LF
    // are 120 characters, 500 with CR LF are 1,500.
    const auto lines = [](int count, const QString& end) { return (QStringLiteral("1") + end).repeated(count); };
    // clang-format off
    QTest::newRow("60 lines, LF")                << true  << lines(60, QStringLiteral("\n"));
    QTest::newRow("500 lines, LF")               << true  << lines(500, QStringLiteral("\n"));
    QTest::newRow("500 lines, CR")               << true  << lines(500, QStringLiteral("\r"));
    QTest::newRow("500 lines, CR LF")            << true  << lines(500, QStringLiteral("\r\n"));
    QTest::newRow("500 lines, U+2028")           << true  << lines(500, QStringLiteral("\u2028"));
    QTest::newRow("500 lines, U+2029")           << true  << lines(500, QStringLiteral("\u2029"));
    QTest::newRow("1,000 wide arrows")           << true  << QStringLiteral("\u27FF").repeated(1000);
    QTest::newRow("1,000 per ten thousand")      << true  << QStringLiteral("\u2031").repeated(1000);
    QTest::newRow("3,000 letters")               << true  << QString(3000, QLatin1Char('x'));
    QTest::newRow("3,000 digits")                << true  << QString(3000, QLatin1Char('9'));
    QTest::newRow("a right-to-left override")    << true  << QStringLiteral("\u202E1000");
    QTest::newRow("another error of 500 lines")  << false << lines(500, QStringLiteral("\n"));
    // clang-format on
}

// Every box lies inside the screen's available area with its button, shows
// as much of the quoted text as fits, and Ctrl+C copies the whole message.
void ErrorDisplayTest::errorBoxFitsTheScreen()
{
    QFETCH(bool, conversion);
    QFETCH(QString, text);
    QVERIFY(showWindowWithRealBoxes());
    const QRect available = m_form->screen()->availableGeometry();
    QRect box;
    QRect button;
    QString shown;
    QString copied;
    kestrival::tests::ModalBoxHandler handler([&](QMessageBox* messageBox) {
        // The frame geometry takes in the title bar and borders, which have to fit on the screen
        // too.
        box = messageBox->frameGeometry();
        QAbstractButton* ok = messageBox->button(QMessageBox::Ok);
        // A widget's own position is relative to its parent, while the available area is in global
        // coordinates, so the corner is mapped before the two are compared.
        button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        shown = messageBox->text();
        // What Ctrl+C does; the offscreen platform gives a box no focus to
        // take the key.
        if (auto* copy = messageBox->findChild<QShortcut*>(); copy && copy->key() == QKeySequence::Copy)
            emit copy->activated();
        copied = QGuiApplication::clipboard()->text();
        ok->click();
    });
    // The message in full, without isolates, break marks or a cut: this is what the clipboard must
    // hold however little the box shows.
    QString message;
    if (conversion) {
        message = QStringLiteral("''") + text + QStringLiteral("'' is not a valid integer value.");
        calculate(QStringLiteral("0"), text);
    } else {
        message = text;
        kestrival::toolkit::showException(std::runtime_error(text.toStdString()));
    }
    QVERIFY(handler.handled());
    QVERIFY2(
        available.contains(box),
        qPrintable(QStringLiteral("%1 × %2 at %3, %4").arg(box.width()).arg(box.height()).arg(box.x()).arg(box.y())));
    QVERIFY(available.contains(button));
    const QString rule = QStringLiteral("---------------------------\n");
    QCOMPARE(copied,
             rule + QStringLiteral("kestrival_qt_error_display_tests\n") + rule + message + QLatin1Char('\n') + rule);
    // Shown: the text with places to break the line, cut where it must be.
    shown.remove(QChar(0x200B));
    if (conversion) {
        const QString start = QStringLiteral("''\u2068");
        const QString end = QStringLiteral("\u2069'' is not a valid integer value.");
        // Checked before the slice below: start ends in U+2068 and end begins with U+2069, so the
        // two cannot overlap and the length between them is never negative.
        QVERIFY(shown.startsWith(start) && shown.endsWith(end));
        QString quoted = shown.sliced(start.size(), shown.size() - start.size() - end.size());
        if (quoted.endsWith(QChar(0x2026)))
            quoted.chop(1);
        // A cut quote must keep at least 20 characters and be an unaltered beginning of the entry.
        // Shorter entries must appear whole: the override row has 5 characters, so all 5 are
        // required.
        QVERIFY2(quoted.size() >= std::min<qsizetype>(text.size(), 20) && text.startsWith(quoted),
                 qPrintable(QString::number(quoted.size())));
    } else {
        // Here the cut is required, not just allowed: 500 lines must end in an ellipsis, and what
        // precedes it must be the beginning of the text.
        QVERIFY(shown.endsWith(QChar(0x2026)) && text.startsWith(shown.chopped(1)));
    }
}

void ErrorDisplayTest::shownTextCutsAndIsolatesTheQuote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("quoteStart");
    QTest::addColumn<qsizetype>("quoteLength");
    // The limit counts the UTF-16 units of the quote alone; the sentence around it, the isolates
    // and the ellipsis come on top.
    QTest::addColumn<qsizetype>("maxShown");
    QTest::addColumn<QString>("shown");
    const QString value = QStringLiteral("'' is not a valid integer value.");
    // clang-format off
    QTest::newRow("a short quote is set apart")    << "''1.5" + value                         << qsizetype(2)  << qsizetype(3) << qsizetype(6) << "''\u20681.5\u2069" + value;
    QTest::newRow("an override stays inside")      << "''\u202E1000" + value                  << qsizetype(2)  << qsizetype(5) << qsizetype(6) << "''\u2068\u202E1000\u2069" + value;
    QTest::newRow("as long as may be shown")       << "''abcdef" + value                      << qsizetype(2)  << qsizetype(6) << qsizetype(6) << "''\u2068abcdef\u2069" + value;
    // One unit over the limit: 7 letters against 6 leave "abcdef", with the ellipsis added inside
    // the isolates.
    QTest::newRow("a long quote is cut")           << "''abcdefg" + value                     << qsizetype(2)  << qsizetype(7) << qsizetype(6) << "''\u2068abcdef\u2026\u2069" + value;
    // The emoji takes two units, so the quote is 5 + 2 + 1 = 8 long and a cut after 6 would fall
    // between its halves. The cut moves back to 5 rather than leave half a character.
    QTest::newRow("a pair the cut splits goes")    << "''abcde\U0001F680x" + value            << qsizetype(2)  << qsizetype(8) << qsizetype(6) << "''\u2068abcde\u2026\u2069" + value;
    // A quoteStart of -1 means no quote, and the limit then applies to the whole text: 6 of 7
    // letters stay.
    QTest::newRow("no quote: cut, not set apart")  << QStringLiteral("abcdefg")               << qsizetype(-1) << qsizetype(0) << qsizetype(6) << QStringLiteral("abcdef\u2026");
    QTest::newRow("no quote, short")               << QStringLiteral("Unknown error.")        << qsizetype(-1) << qsizetype(0) << qsizetype(1000) << QStringLiteral("Unknown error.");
    // clang-format on
}

void ErrorDisplayTest::shownTextCutsAndIsolatesTheQuote()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, quoteStart);
    QFETCH(qsizetype, quoteLength);
    QFETCH(qsizetype, maxShown);
    QFETCH(QString, shown);
    ErrorBox box;
    box.text = text;
    box.quoteStart = quoteStart;
    box.quoteLength = quoteLength;
    const QString actual = kestrival::toolkit::shownText(box, maxShown);
    QCOMPARE(actual, shown);

    // Laid out, the sentence after the quote reads left to right, whatever
    // the quote holds.
    QTextLayout layout(actual, m_form->font());
    // The whole text goes on a single line, so the horizontal positions of two words in it can be
    // compared.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // Searched from the end, to find the sentence after the quote and not a match within it. The
    // rows without a quote lack these words, get -1 and skip the check.
    const qsizetype is = actual.lastIndexOf(QStringLiteral("is not"));
    if (is >= 0) {
        const qsizetype value = actual.lastIndexOf(QStringLiteral("value"));
        // "is not" precedes "value" in the string, so a smaller x for it means that the sentence
        // runs left to right.
        QVERIFY(layout.lineAt(0).cursorToX(int(is)) < layout.lineAt(0).cursorToX(int(value)));
    }
}

void ErrorDisplayTest::errorBoxReadsOutTheMessage_data()
{
    QTest::addColumn<QString>("promotion");
    QTest::addColumn<QString>("message");
    // Three times the limit, so the box is sure to cut it. The "x" that the row appends comes
    // last, so a reading that lost the end of the quote would not match.
    const QString huge(3 * kestrival::toolkit::kMaxQuotedInBox, QLatin1Char('7'));
    // clang-format off
    QTest::newRow("a short quote")           << "1.5" << "''1.5'' is not a valid integer value.";
    QTest::newRow("a right-to-left quote")   << "\u05D0\u05D1" << "''\u05D0\u05D1'' is not a valid integer value.";
    QTest::newRow("a quote the box abridges") << huge + "x" << "''" + huge + "x'' is not a valid integer value.";
    // clang-format on
}

// The box isolates the quote and breaks long runs for the eye alone: what
// assistive technology reads of it is the message itself, with its full stop.
void ErrorDisplayTest::errorBoxReadsOutTheMessage()
{
    QFETCH(QString, promotion);
    QFETCH(QString, message);
    QVERIFY(showWindowWithRealBoxes());
    QStringList read;
    kestrival::tests::ModalBoxHandler handler([&](QMessageBox* box) {
        // Visits the box and everything below it depth first, collecting each non-empty name,
        // description and value. It is a std::function because the lambda calls itself by name.
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
                if (const QString text = node->text(kind); !text.isEmpty())
                    read << text;
            }
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(box));
        box->button(QMessageBox::Ok)->click();
    });
    calculate(QStringLiteral("1"), promotion);
    QVERIFY(handler.handled());
    // The list must hold one entry equal to the whole message; a part of it, or the message within
    // a longer text, does not count.
    QVERIFY2(read.contains(message), qPrintable(read.join(QLatin1Char('|')).left(300)));
    for (const QString& text : std::as_const(read)) {
        for (const char16_t mark : {u'\u2068', u'\u2069', u'\u200B'})
            QVERIFY2(!text.contains(QChar(mark)), qPrintable(text.left(300)));
    }
}

void ErrorDisplayTest::hugeRankTextIsShownAbridged()
{
    const QString huge(10'000'000, QLatin1Char('7'));
    // Fills the fields and clicks directly, without asking for real boxes; the error is then read
    // from m_boxes.
    m_form->sEdit1->setWholeText(QStringLiteral("0"));
    m_form->sEdit2->setWholeText(huge);
    QElapsedTimer timer;
    timer.start();
    m_form->sButton1->click();
    // The time is only reported; no limit is set on it.
    qInfo("a ten-million-character rank text is rejected in %lld ms", timer.elapsed());
    QCOMPARE(m_boxes.size(), 1u);
    // The recorded box keeps all ten million digits. Only shownText(), called below with its
    // default limit, shortens them to the first 1,000.
    QCOMPARE(m_boxes.front().text, QStringLiteral("''") + huge + QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(kestrival::toolkit::shownText(m_boxes.front()),
             QStringLiteral("''\u2068") + huge.left(1000)
                 + QStringLiteral("\u2026\u2069'' is not a valid integer value."));
}

KESTRIVAL_APPLICATION_TEST_MAIN(ErrorDisplayTest)

#include "tst_error_display.moc"
