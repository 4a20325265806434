// SPDX-License-Identifier: MIT
// What the window does: the tab order, the calculation into the lists, and a
// rejected run.
#include "skin/skinned_controls.h"
#include "tests/support/lacking.h"
#include "tests/support/try_compare.h"
#include "tests/support/window_test.h"
#include "toolkit/application.h"

#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <clocale>
#include <memory>
#include <string>

// Drives the window through its own widgets and checks what a user would see: focus order, the
// text of the three lists, the number of button clicks and the message boxes. Most tests go
// through calculate(), which takes the texts for the two rank fields, then read the lists from
// m_form and the captured boxes from m_boxes. Qt Test runs the private slots one after another,
// and a slot ending in _data supplies the rows for the test of the same name. ListActivity watches
// one list from outside to count its paints and insertions. The expected bonus conversions follow
// from which check boxes are ticked.
class WindowBehaviourTest : public kestrival::tests::WindowTest
{
    Q_OBJECT

private slots:
    void tabCycleBeforeAndAfterTheFirstCalculation();
    void calculationFillsTheLists();
    void secondCalculationReplacesTheLines();
    void aRunPaintsEachListOnceAndAddsItsLinesInOneEdit();
    void typedTextStaysUntilTheNextCalculation();
    void enterInARankFieldCalculatesNothing();
    void conversionErrorShowsTheBoxAndEmptiesTheLists_data();
    void conversionErrorShowsTheBoxAndEmptiesTheLists();
    void pastedTextReachesTheRules_data();
    void pastedTextReachesTheRules();
    void decimalSeparatorIsReadOnEveryRun_data();
    void decimalSeparatorIsReadOnEveryRun();

private:
    // Declared outside the slots section, so Qt Test does not run it as a test of its own.
    QStringList tabCycle();
};

// Presses Tab on whichever widget has the focus and notes where the focus lands, until it is back
// at sEdit1. The starting widget is not noted, so a full cycle ends with sEdit1. The window must
// be active with a focused widget, since the focus widget is used without a null check.
QStringList WindowBehaviourTest::tabCycle()
{
    QStringList visited;
    // The bound ends the loop if the focus never returns to sEdit1. It must stay above the longest
    // expected cycle, which has 16 stops.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
        if (visited.back() == QLatin1String("sEdit1"))
            break;
    }
    return visited;
}

void WindowBehaviourTest::tabCycleBeforeAndAfterTheFirstCalculation()
{
    m_form->show();
    m_form->activateWindow();
    // Key clicks go to the application's focus widget, which exists only once the window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    KESTRIVAL_TRY_COMPARE(QApplication::focusWidget(), m_form->sEdit1);

    const QStringList before
        = {"sEdit2",     "sButton1",   "sCheckBox1", "sEdit3", "sCheckBox2", "sEdit4", "sCheckBox3",
           "sCheckBox4", "sCheckBox5", "sEdit5",     "sEdit6", "sCheckBox6", "sEdit1"};
    QCOMPARE(tabCycle(), before);

    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    // The calculation may leave the focus elsewhere, so the second cycle is started from sEdit1
    // again.
    m_form->sEdit1->setFocus(Qt::TabFocusReason);
    // The three lists join the cycle once a calculation has shown them: 13 stops become 16.
    const QStringList after
        = {"sMemo1",     "sEdit2",     "sButton1",   "sMemo3", "sCheckBox1", "sEdit3",     "sCheckBox2", "sEdit4",
           "sCheckBox3", "sCheckBox4", "sCheckBox5", "sEdit5", "sEdit6",     "sCheckBox6", "sMemo2",     "sEdit1"};
    QCOMPARE(tabCycle(), after);

    // Entering an edit with the keyboard selects its whole text.
    QCOMPARE(QApplication::focusWidget(), m_form->sEdit1);
    QCOMPARE(m_form->sEdit1->selectedText(), QStringLiteral("0"));
}

void WindowBehaviourTest::calculationFillsTheLists()
{
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    // isVisibleTo asks whether the list would show if the form did, so this holds without calling
    // show().
    QVERIFY(m_form->sMemo1->isVisibleTo(m_form.get()));
    QVERIFY(m_form->sMemo2->isVisibleTo(m_form.get()));
    QVERIFY(m_form->sMemo3->isVisibleTo(m_form.get()));
    QCOMPARE(m_form->sMemo1->toPlainText(),
             QStringLiteral("17 Голиафов\n21 Веников\n333 Пипеток\n167 Ямато\n83 Леончиков\n56 Defcom\n33 Пираний\n"
                            "22 Ностриков\n24 Бигов\n"));
    const QStringList mobs = m_form->sMemo2->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(mobs.size(), 35); // 34 lines, each followed by a line break
    QCOMPARE(mobs.front(), QStringLiteral("2000 Штройенров"));
    // Index 21 is the 22nd line. Together with the first and last lines it pins the order without
    // spelling out all 34.
    QCOMPARE(mobs.at(21), QStringLiteral("62 Босс Крисов"));
    QCOMPARE(mobs.at(33), QStringLiteral("125 Убер ШтройнеРов"));
    QCOMPARE(m_form->sMemo3->toPlainText(), QStringLiteral("1 Альф\n0 Бетт\n0 Гамм\n0 Дельт\n"));
    QVERIFY(m_boxes.empty());
}

void WindowBehaviourTest::secondCalculationReplacesTheLines()
{
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    const QString first = m_form->sMemo2->toPlainText();
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    QCOMPARE(m_form->sMemo2->toPlainText(), first);
    // 34 lines and the empty block after the last break make 35. Lines appended to the old ones
    // would give 34 + 34 + 1 = 69.
    QCOMPARE(m_form->sMemo2->document()->blockCount(), 35);
    // With both ranks equal there is nothing to gain, yet the four lines are still written, each
    // with a count of zero.
    calculate(QStringLiteral("100"), QStringLiteral("100"));
    QCOMPARE(m_form->sMemo3->toPlainText(), QStringLiteral("0 Альф\n0 Бетт\n0 Гамм\n0 Дельт\n"));
}

// Counts the paints of a list's viewport and the edits that add text to it:
// lines added in one edit are laid out in one pass. (Emptying a list counts
// as adding one character, the empty line it leaves.)
class ListActivity : public QObject
{
public:
    explicit ListActivity(QTextEdit* list)
    {
        // A text edit is a scroll area and paints its contents on the viewport, so the paint
        // events arrive there and not at the list itself.
        list->viewport()->installEventFilter(this);
        // The third argument is the number of characters added. Emptying the list reports 1 and is
        // not counted; a block of lines reports more and counts once, however many lines it holds.
        connect(list->document(), &QTextDocument::contentsChange, this,
                [this](int, int, int added) { insertions += added > 1; });
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        // Returning false lets the event go on to the viewport, so watching does not stop the list
        // from painting.
        return false;
    }
    int paints = 0;
    int insertions = 0;
};

void WindowBehaviourTest::aRunPaintsEachListOnceAndAddsItsLinesInOneEdit()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // This first run shows the lists, and the events processed after it deliver the paints that
    // causes. The counters are attached only afterwards, so they start from a settled window.
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    QCoreApplication::processEvents();
    std::vector<std::unique_ptr<ListActivity>> lists;
    for (QTextEdit* memo : {m_form->sMemo1, m_form->sMemo2, m_form->sMemo3})
        lists.push_back(std::make_unique<ListActivity>(memo));
    // Other ranks than in the first run, so that the lists get new text to paint.
    calculate(QStringLiteral("5"), QStringLiteral("123456"));
    // Repaints requested by the run are delivered here, so the counts must be read after this
    // call.
    QCoreApplication::processEvents();
    for (const auto& list : lists) {
        QCOMPARE(list->paints, 1);
        QCOMPARE(list->insertions, 1);
    }
}

void WindowBehaviourTest::typedTextStaysUntilTheNextCalculation()
{
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    // The text ends with a line break, so the end is an empty line and the typed word stands alone
    // on it.
    m_form->sMemo3->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_form->sMemo3, QStringLiteral("note"));
    QTest::keyClick(m_form->sMemo3, Qt::Key_Return);
    QVERIFY(m_form->sMemo3->toPlainText().endsWith(QStringLiteral("0 Дельт\nnote\n")));
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    QCOMPARE(m_form->sMemo3->toPlainText(), QStringLiteral("1 Альф\n0 Бетт\n0 Гамм\n0 Дельт\n"));
}

void WindowBehaviourTest::enterInARankFieldCalculatesNothing()
{
    m_form->sEdit1->setWholeText(QStringLiteral("0"));
    m_form->sEdit2->setWholeText(QStringLiteral("1000"));
    // The spy is set up before the keys are sent, so it would record a click caused by any of
    // them.
    QSignalSpy clicks(m_form->sButton1, &QPushButton::clicked);
    QTest::keyClick(m_form->sEdit1, Qt::Key_Return);
    QTest::keyClick(m_form->sEdit2, Qt::Key_Enter);
    QTest::keyClick(m_form->sEdit2, Qt::Key_Escape);
    QCOMPARE(clicks.count(), 0);
    // The lists are still hidden, which shows by a second route that no calculation ran.
    QVERIFY(!m_form->sMemo1->isVisibleTo(m_form.get()));
    // The button itself takes Space and Enter.
    QTest::keyClick(m_form->sButton1, Qt::Key_Space);
    KESTRIVAL_TRY_COMPARE(clicks.count(), 1);
    QTest::keyClick(m_form->sButton1, Qt::Key_Return);
    KESTRIVAL_TRY_COMPARE(clicks.count(), 2);
    // The keypad's Enter carries a modifier of its own, which must not count as a held Ctrl or
    // Alt.
    QTest::keyClick(m_form->sButton1, Qt::Key_Enter, Qt::KeypadModifier);
    KESTRIVAL_TRY_COMPARE(clicks.count(), 3);
    // With Ctrl or Alt held, Enter is not for the button.
    QTest::keyClick(m_form->sButton1, Qt::Key_Return, Qt::ControlModifier);
    // The absence of a click cannot be waited for as a condition, so a late one gets 50 ms to
    // arrive.
    QTest::qWait(50);
    QCOMPARE(clicks.count(), 3);
    QVERIFY(m_form->sMemo1->isVisibleTo(m_form.get()));
}

void WindowBehaviourTest::conversionErrorShowsTheBoxAndEmptiesTheLists_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("promotion");
    QTest::addColumn<bool>("boosterTicked");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("letters in the promotion")               << "0" << "abc" << false << QStringLiteral("''abc'' is not a valid integer value.");
    // The message names y and not x, which fixes the order: the promotion is converted before the
    // current rank.
    QTest::newRow("both rejected: the promotion is quoted") << "x" << "y"   << false << QStringLiteral("''y'' is not a valid integer value.");
    // Two quotes stand on each side of the rejected text, so an empty text leaves four in a row.
    QTest::newRow("empty current")                          << ""  << "5"   << false << QStringLiteral("'''' is not a valid integer value.");
    // With only sCheckBox1 ticked, the bonus step converts sEdit4 first. Its text p is rejected
    // before either rank is looked at.
    QTest::newRow("bonus step first")                       << "x" << "y"   << true  << QStringLiteral("'p' is not a valid floating point value.");
    // clang-format on
}

void WindowBehaviourTest::conversionErrorShowsTheBoxAndEmptiesTheLists()
{
    QFETCH(QString, now);
    QFETCH(QString, promotion);
    QFETCH(bool, boosterTicked);
    QFETCH(QString, text);

    m_form->sCheckBox1->setChecked(boosterTicked);
    // Set in every row, but it matters only where sCheckBox1 is ticked.
    m_form->sEdit4->setWholeText(QStringLiteral("p"));
    calculate(now, promotion);
    QCOMPARE(m_boxes.size(), 1u);
    QCOMPARE(m_boxes.front().caption, QStringLiteral("kestrival_qt_window_behaviour_tests"));
    QCOMPARE(m_boxes.front().text, text);
    // A rejected run leaves the lists shown but empty.
    for (QTextEdit* memo : {m_form->sMemo1, m_form->sMemo2, m_form->sMemo3}) {
        QVERIFY(memo->isVisibleTo(m_form.get()));
        QCOMPARE(memo->toPlainText(), QString());
    }
    QCOMPARE(m_form->sEdit2->wholeText(), promotion); // what the user typed stays

    // sEdit4 still holds p, so the box has to be unticked for the next run to succeed.
    m_form->sCheckBox1->setChecked(false);
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    // Still the one box from the rejected run: the good run added none.
    QCOMPARE(m_boxes.size(), 1u);
    // Nine lines and the empty block after the last break.
    QCOMPARE(m_form->sMemo1->document()->blockCount(), 10);
}

void WindowBehaviourTest::pastedTextReachesTheRules_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Holds each kind of break a field might turn into a space or cut at: LF, CR, CR LF, U+2028
    // and U+2029.
    const QString lines = QStringLiteral("1\n2\r3\r\n4\u20285\u20296");
    const QString huge(10'000'000, QLatin1Char('7'));
    const QString integer = QStringLiteral("'' is not a valid integer value.");
    const QString real = QStringLiteral("' is not a valid floating point value.");
    // The ticks make the bonus step convert that field first.
    // clang-format off
    QTest::newRow("sEdit1, line breaks")    << "sEdit1" << "000000" << lines               << "''" + lines + integer;
    QTest::newRow("sEdit2, line breaks")    << "sEdit2" << "000000" << lines               << "''" + lines + integer;
    // For these ticks sEdit3 is the only field converted.
    QTest::newRow("sEdit3, line breaks")    << "sEdit3" << "101110" << lines               << "'" + lines + real;
    QTest::newRow("sEdit4, line breaks")    << "sEdit4" << "100000" << lines               << "'" + lines + real;
    // These ticks convert sEdit4 and then sEdit5, so the text sEdit4 starts with must itself be
    // accepted for the message to be about sEdit5.
    QTest::newRow("sEdit5, line breaks")    << "sEdit5" << "111110" << lines               << "'" + lines + real;
    // Here sEdit3 is converted before sEdit6, so sEdit3 must hold an acceptable number.
    QTest::newRow("sEdit6, line breaks")    << "sEdit6" << "100101" << lines               << "'" + lines + real;
    // U+202E has no visible shape, but it is part of the text: it makes 1000 invalid and must
    // appear in the message.
    QTest::newRow("sEdit2, an override")    << "sEdit2" << "000000" << "\u202E1000"        << "''\u202E1000" + integer;
    QTest::newRow("sEdit1, 10^7 digits")    << "sEdit1" << "000000" << huge                << "''" + huge + integer;
    // The trailing x keeps the text from being a number, and being last it also shows that the end
    // was not cut off.
    QTest::newRow("sEdit6, 10^7 digits")    << "sEdit6" << "100101" << huge + "x"          << "'" + huge + "x" + real;
    // clang-format on
}

// A text pasted into any field reaches the rules exactly as it was pasted.
void WindowBehaviourTest::pastedTextReachesTheRules()
{
    QFETCH(QString, field);
    QFETCH(QString, ticks);
    QFETCH(QString, text);
    QFETCH(QString, message);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The order matters: character i of ticks belongs to box i, sCheckBox1 first.
    const QList<QCheckBox*> boxes{m_form->sCheckBox1, m_form->sCheckBox2, m_form->sCheckBox3,
                                  m_form->sCheckBox4, m_form->sCheckBox5, m_form->sCheckBox6};
    for (qsizetype i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(ticks[i] == QLatin1Char('1'));
    // Valid ranks leave the pasted text as the one to be rejected. They are set before the paste
    // because the field under test may be one of these two.
    m_form->sEdit1->setWholeText(QStringLiteral("0"));
    m_form->sEdit2->setWholeText(QStringLiteral("1000"));
    auto* edit = m_form->findChild<kestrival::skin::TsEdit*>(field);
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    // Selecting everything first makes the paste replace the old text instead of adding to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->wholeText(), text);
    // The button is clicked directly, since calculate() takes texts for both rank fields and would
    // replace one pasted there.
    m_form->sButton1->click();
    QCOMPARE(m_boxes.size(), 1u);
    // The sizes are compared first, so a shortened text of ten million characters fails with two
    // plain numbers.
    QCOMPARE(m_boxes.front().text.size(), message.size());
    QCOMPARE(m_boxes.front().text, message);
}

void WindowBehaviourTest::decimalSeparatorIsReadOnEveryRun_data()
{
    QTest::addColumn<QList<QByteArray>>("locales");
    QTest::addColumn<QString>("separator");
    // Any installed locale of those, whose separator is the one given.
    QTest::newRow("comma") << QList<QByteArray>{"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"} << QStringLiteral(",");
    // Two bytes in UTF-8, one character.
    QTest::newRow("Arabic separator") << QList<QByteArray>{"ps_AF.UTF-8"} << QStringLiteral("\u066B");
}

void WindowBehaviourTest::decimalSeparatorIsReadOnEveryRun()
{
#ifdef _WIN32
    QSKIP("Windows gives the separator from the user's regional settings, which a test cannot change while it "
          "runs; tests/windows check it under Wine with a comma locale");
#endif
    QFETCH(QList<QByteArray>, locales);
    QFETCH(QString, separator);
    // Passing null only asks for the current locale. The name is copied because a later setlocale
    // call may overwrite the returned string.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* found = nullptr;
    for (const QByteArray& name : locales) {
        // setlocale returns null for a locale that is not installed and leaves the current one in
        // place. An installed one is set at once, so its separator can be read and compared.
        if (std::setlocale(LC_NUMERIC, name.constData())
            && QString::fromUtf8(std::localeconv()->decimal_point) == separator) {
            found = name.constData();
            break;
        }
    }
    if (!found) {
        // The loop may have left a locale with another separator set, and the macro below leaves
        // the function, so the old one is restored first.
        std::setlocale(LC_NUMERIC, previous.c_str());
        KESTRIVAL_QLACKING("no locale with this separator is installed (scripts/test makes one when CI=true)");
    }
    const QString percentage = QStringLiteral("1") + separator + QStringLiteral("5");
    // Ticking this box makes the run convert sEdit4; unticked, the separator would not be read
    // from it.
    m_form->sCheckBox1->setChecked(true);
    m_form->sEdit4->setWholeText(percentage);
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    // The results are kept and compared only after the locale is restored, because a failing
    // QCOMPARE returns at once and would leave the changed locale to later tests.
    const std::size_t boxesInTheLocale = m_boxes.size();
    const QString linesInTheLocale = m_form->sMemo1->toPlainText();
    // The same text again where the separator is a point: 1,5 was accepted in the first run and
    // must be rejected now, which a separator remembered from that run would not do.
    std::setlocale(LC_NUMERIC, "C");
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    std::setlocale(LC_NUMERIC, previous.c_str());
    QCOMPARE(boxesInTheLocale, 0u);
    QVERIFY(linesInTheLocale.startsWith(QStringLiteral("17 Голиафов\n")));
    // The one box comes from the second run, as the first had none.
    QCOMPARE(m_boxes.size(), 1u);
    QCOMPARE(m_boxes.front().text, QStringLiteral("'%1' is not a valid floating point value.").arg(percentage));
}

KESTRIVAL_APPLICATION_TEST_MAIN(WindowBehaviourTest)

#include "tst_window_behaviour.moc"
