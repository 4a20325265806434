// SPDX-License-Identifier: MIT
// The window's layout and look: where each control stands, its font, colours
// and name, and how the layout follows the text height.
#include "skin/skinned_controls.h"
#include "tests/support/tahoma.h"
#include "tests/support/text_lines.h"
#include "tests/support/window_test.h"
#include "toolkit/application.h"

#include <QClipboard>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <map>

using kestrival::tests::ink;
using kestrival::tests::inkRows;

// How the lines of a list came there.
enum class ListText { Calculated, TypedAfterARejectedRun, Wrapped, Pasted, ReplacedWhole };
// Lets a ListText travel in a QVariant, which the data column and QFETCH of
// listLinesAreTheTextHeightApart() rely on. It has to stand at global scope, before their first
// use.
Q_DECLARE_METATYPE(ListText)

class WindowLayoutTest : public kestrival::tests::WindowTest
{
    Q_OBJECT

private slots:
    void controlsStandWhereTheDesignPutsThem_data();
    void controlsStandWhereTheDesignPutsThem();
    void controlsHaveTheDesignsFontsAndColours();
    void labelsLieBeneathTheControls();
    void statusBarHidesTheListsBeneathIt();
    void statusBarPanelShowsItsWholeText();
    void headingsHaveTwoPixelStems();
    void labelsStandOnTheWindowsBaseline_data();
    void labelsStandOnTheWindowsBaseline();
    void controlsAreNamedForAssistiveTechnology_data();
    void controlsAreNamedForAssistiveTechnology();
    void listLinesAreTheTextHeightApart_data();
    void listLinesAreTheTextHeightApart();
    void resizingMovesOnlyTheStatusBar();
    void layoutScalesWithTheTextHeight_data();
    void layoutScalesWithTheTextHeight();
    void windowKeepsItsDesignSizeAtTheDesignTextHeight();
};

void WindowLayoutTest::controlsStandWhereTheDesignPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");

    // Check boxes size themselves to their captions: only their position and
    // height are fixed. Labels size themselves to their text.
    const auto row = [](const char* name, QRect rect, const QString& text, bool visible = true) {
        // The control's name is also the row's name, so a failure names the control.
        QTest::newRow(name) << QString::fromLatin1(name) << rect << text << visible;
    };
    // Reaches past the client area of 616 x 358: its right edge is 432 + 185 = 617 and its bottom
    // edge 361. Hidden at first, like the other two lists; the first run shows them.
    row("sMemo2", {432, 0, 185, 361}, QStringLiteral("Тут будет кол-во мобов..."), false);
    row("sEdit1", {224, 40, 121, 21}, QString());
    // Ends at 5 + 345 = 350, which is 11 pixels below the top of the status bar at 339;
    // statusBarHidesTheListsBeneathIt() depends on this overlap.
    row("sMemo1", {0, 5, 168, 345}, QStringLiteral("Тут будет кол-во кораблей..."), false);
    row("sEdit2", {224, 96, 121, 21}, QString());
    row("sButton1", {248, 123, 75, 25}, QStringLiteral("Рассчитать"));
    // 339 + 19 = 358, the client height, so the bar ends exactly at the window's lower edge.
    row("sStatusBar1", {0, 339, 616, 19}, QString());
    // Ends at 279 + 60 = 339, just where the status bar begins, so this list is not covered by it.
    row("sMemo3", {174, 279, 252, 60}, QStringLiteral("Тут будет кол-во портов..."), false);
    // A width of 0 marks a control that sizes itself; the test then compares the height alone and
    // checks the width against the control's own text.
    row("sCheckBox1", {223, 156, 0, 20}, QStringLiteral("Стим (опыт)"));
    row("sEdit3", {323, 258, 25, 21}, QStringLiteral("0"));
    row("sCheckBox2", {223, 177, 0, 20}, QStringLiteral("Стим (честь)"));
    row("sEdit4", {323, 154, 25, 21}, QStringLiteral("0"));
    row("sCheckBox3", {223, 197, 0, 20}, QStringLiteral("Дизайн (честь +10%)"));
    row("sCheckBox4", {223, 216, 0, 20}, QStringLiteral("Дизайн (опыт +10%)"));
    row("sCheckBox5", {223, 259, 0, 20}, QStringLiteral("Досье (Опыт)"));
    row("sEdit5", {323, 176, 25, 21}, QStringLiteral("0"));
    row("sEdit6", {323, 236, 25, 21}, QStringLiteral("0"));
    row("sCheckBox6", {223, 237, 0, 20}, QStringLiteral("Досье (Честь)"));
    // Their heights are the Windows text heights of their fonts.
    row("sLabel1", {224, 26, 0, 16}, QStringLiteral("Очей ранга (сейчас)"));
    row("sLabel2", {224, 82, 0, 16}, QStringLiteral("Очей ранга, до повышения"));
    row("sLabel3", {351, 260, 0, 13}, QStringLiteral("%"));
    row("sLabel4", {351, 156, 0, 13}, QStringLiteral("%"));
    row("sLabel5", {354, 242, 0, 13}, QStringLiteral("%"));
    row("sLabel6", {245, 265, 0, 13}, QStringLiteral("%"));
    row("sLabel7", {351, 178, 0, 13}, QStringLiteral("%"));
}

void WindowLayoutTest::controlsStandWhereTheDesignPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, text);
    QFETCH(bool, visible);

    QCOMPARE(m_form->size(), QSize(616, 358));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Kestrival v 2.1"));
    QWidget* widget = control(name.toLatin1());
    QVERIFY(widget);
    QCOMPARE(widget->pos(), rect.topLeft());
    // Rows with a width fix the whole size. For a width of 0, as in {223, 156, 0, 20}, the height
    // of 20 is still compared.
    if (rect.width() > 0)
        QCOMPARE(widget->size(), rect.size());
    else if (rect.height() > 0)
        QCOMPARE(widget->height(), rect.height());
    QCOMPARE(widget->isVisibleTo(m_form.get()), visible);

    // Each kind of control has its own checks from here on.
    if (auto* edit = qobject_cast<kestrival::skin::TsEdit*>(widget)) {
        QCOMPARE(edit->wholeText(), text);
        // A line edit stops at 32767 characters unless told otherwise. The largest limit keeps a
        // long pasted text whole, so the rules see what the user entered.
        QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
    } else if (auto* memo = qobject_cast<QTextEdit*>(widget)) {
        QCOMPARE(memo->toPlainText(), text);
        QVERIFY(!memo->isReadOnly());
        // Tab leaves the list and does not type a tab character, without which the keyboard could
        // not get past a list in the tab order.
        QVERIFY(memo->tabChangesFocus());
        QCOMPARE(memo->lineWrapMode(), QTextEdit::WidgetWidth);
        // Lines wrap at the list's width, so there is nothing to scroll sideways. The vertical bar
        // stays even when the text is short, which keeps the wrapping width constant.
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        QCOMPARE(box->text(), text);
        QVERIFY(!box->isChecked());
        QVERIFY(!box->isTristate());
        // The row gives no width for a check box, so it is checked against the hint the box
        // computes from its caption.
        QCOMPARE(box->width(), box->sizeHint().width());
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), text);
        // Neither default nor automatic default, so Enter pressed in a field is not turned into a
        // click of this button.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), text);
        // The label is exactly as wide as its text in its own font, with no margin at the sides.
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(text));
    } else if (auto* bar = qobject_cast<QStatusBar*>(widget)) {
        QVERIFY(bar->isSizeGripEnabled());
        // The bar is not a stop in the tab order.
        QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
        const QList<QLabel*> panels = bar->findChildren<QLabel*>();
        QCOMPARE(panels.size(), 1);
        QVERIFY(!panels.front()->text().isEmpty());
    }
}

void WindowLayoutTest::controlsHaveTheDesignsFontsAndColours()
{
    const auto pixelsAndWeight = [this](const char* name) {
        // pixelSize() is -1 for a font that was set in points, so these comparisons also prove
        // that the sizes are given in pixels and do not vary with the screen's resolution.
        const QFont font = control(name)->font();
        return std::pair(font.pixelSize(), font.bold());
    };
    QCOMPARE(m_form->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(pixelsAndWeight("sLabel1"), std::pair(13, true));
    QCOMPARE(pixelsAndWeight("sLabel2"), std::pair(13, true));
    for (const char* name : {"sLabel3", "sLabel7", "sEdit1", "sEdit6", "sMemo1", "sButton1", "sCheckBox1"}) {
        QCOMPARE(control(name)->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(pixelsAndWeight(name), std::pair(11, false));
    }
    QCOMPARE(m_form->sLabel1->palette().color(QPalette::WindowText), QColor(0x12, 0x12, 0x12));
    QCOMPARE(m_form->sEdit1->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(m_form->sMemo3->palette().color(QPalette::Text), QColor(Qt::black));
    // The status bar keeps the system's font.
    QVERIFY(m_form->sStatusBar1->font().family() != QStringLiteral("Tahoma")
            || QApplication::font().family() == QStringLiteral("Tahoma"));
}

void WindowLayoutTest::labelsLieBeneathTheControls()
{
    // sLabel6 lies inside sCheckBox5's rectangle; the box covers it.
    QCOMPARE(m_form->childAt(250, 270), m_form->sCheckBox5);
    // Being on top is not enough: a box that did not fill its background would let the label's
    // sign show through.
    QVERIFY(m_form->sCheckBox5->autoFillBackground());
    const QObjectList children = m_form->children();
    // The order of the children is their stacking order, later ones on top, so a label has to come
    // before the control that may cover it.
    QVERIFY(children.indexOf(m_form->sLabel7) < children.indexOf(m_form->sMemo2));
}

void WindowLayoutTest::statusBarHidesTheListsBeneathIt()
{
    // The bar covers the lower ends of sMemo1 and sMemo2; what they show
    // must not come through it, before or after the lists fill.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const QRect bar = m_form->sStatusBar1->geometry();
    // Taken while the lists are still hidden, so it shows the bar with no list beneath it.
    const QImage before = m_form->grab(bar).toImage();
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    // The results of a run need not reach down to the bar. 2000 letters wrap to far more lines
    // than fit, so there is ink right under it.
    m_form->sMemo1->setPlainText(QString(2000, QLatin1Char('W')));
    m_form->sMemo2->setPlainText(QString(2000, QLatin1Char('W')));
    QCoreApplication::processEvents();
    // Guards the test itself: if the list no longer reached the bar, the comparison below would
    // pass without proving anything.
    QVERIFY(m_form->sMemo1->geometry().intersects(bar));
    QCOMPARE(m_form->grab(bar).toImage(), before);
}

void WindowLayoutTest::statusBarPanelShowsItsWholeText()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const auto* panel = m_form->sStatusBar1->findChild<QLabel*>();
    const QFontMetrics metrics(panel->font());
    const QRect contents = panel->contentsRect();
    // The font's full height must fit inside the panel's frame, descenders included; a failure
    // prints both heights.
    QVERIFY2(contents.height() >= metrics.height(),
             qPrintable(QStringLiteral("%1 rows for text %2 high").arg(contents.height()).arg(metrics.height())));
    QVERIFY(m_form->sStatusBar1->rect().contains(panel->geometry()));

    // On screen: as many rows of ink as the same text drawn with room to
    // spare, so the descenders of "р" and "g" are not cut off.
    const QImage image = m_form->sStatusBar1->grab(panel->geometry()).toImage();
    // As wide as the panel but three text heights tall, so nothing is cut at the top or bottom of
    // the reference drawing.
    QImage free(panel->width(), 3 * metrics.height(), QImage::Format_RGB32);
    free.fill(Qt::white);
    QPainter painter(&free);
    painter.setFont(panel->font());
    painter.setPen(Qt::black);
    painter.drawText(free.rect(), Qt::AlignCenter, panel->text());
    painter.end();
    // The number of rows is compared, not their positions, because the text stands at a different
    // height in the two images. A cut descender would leave fewer rows in the first.
    QCOMPARE(inkRows(image, contents).size(), inkRows(free, free.rect()).size());
}

void WindowLayoutTest::headingsHaveTwoPixelStems()
{
    // The stem widths hold for Tahoma's own glyphs, and another font would give other runs.
    KESTRIVAL_REQUIRE_TAHOMA();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    for (const QLabel* heading : {m_form->sLabel1, m_form->sLabel2}) {
        // The stems are the runs of ink along each row: in bold Tahoma at
        // 13 pixels most of them are two pixels wide; in regular, one.
        const QImage image = m_form->grab(heading->geometry()).toImage();
        // Maps the length of a run to how often it occurs.
        std::map<int, int> runs;
        for (int y = 0; y < image.height(); ++y) {
            int run = 0;
            // Goes one column past the image, where no pixel is read: that last step closes a run
            // touching the right edge, which would otherwise not be counted.
            for (int x = 0; x <= image.width(); ++x) {
                if (x < image.width() && ink(image, x, y)) {
                    ++run;
                } else if (run > 0) {
                    ++runs[run];
                    run = 0;
                }
            }
        }
        // With no ink there would be no largest element, and the line after next would read past
        // the end of the map.
        QVERIFY(!runs.empty());
        // Picks the length with the highest count, not the longest run: with 40 runs of 1, 90 of 2
        // and 10 of 6, the result is 2.
        const auto commonest = std::max_element(runs.begin(), runs.end(),
                                                [](const auto& a, const auto& b) { return a.second < b.second; });
        QCOMPARE(commonest->first, 2);
    }
}

void WindowLayoutTest::labelsStandOnTheWindowsBaseline_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("baseline");
    // Tahoma's Windows ascent: 13 pixels at 13 pixels, 11 at 11.
    QTest::newRow("heading") << "sLabel1" << 13;
    QTest::newRow("second heading") << "sLabel2" << 13;
    QTest::newRow("percent sign") << "sLabel4" << 11;
}

void WindowLayoutTest::labelsStandOnTheWindowsBaseline()
{
    QFETCH(QString, name);
    QFETCH(int, baseline);
    KESTRIVAL_REQUIRE_TAHOMA();
    const auto* label = qobject_cast<QLabel*>(control(name.toLatin1()));
    // The ascent is the distance from the top of the text to the baseline, so the sum is the
    // baseline's row counted from the label's top.
    QCOMPARE(label->contentsRect().top() + label->fontMetrics().ascent(), baseline);
    // The headings are left out because their letters and punctuation reach below the baseline, so
    // their lowest row of ink says nothing about where it is.
    if (label->text() == u"%") {
        // The sign stands on the baseline: its lowest row is just above it.
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        const QImage image = m_form->grab(label->geometry()).toImage();
        const QList<int> rows = inkRows(image, image.rect());
        QVERIFY(!rows.isEmpty());
        // Rows count from 0: with a baseline of 11 the sign fills rows up to 10.
        QCOMPARE(rows.back(), baseline - 1);
    }
}

void WindowLayoutTest::controlsAreNamedForAssistiveTechnology_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    // The two rank fields take the text of the label above them as their name.
    QTest::newRow("rank now") << "sEdit1" << QStringLiteral("Очей ранга (сейчас)");
    QTest::newRow("rank before promotion") << "sEdit2" << QStringLiteral("Очей ранга, до повышения");
    // The percentage fields are named after the check box on their row, with ", %" added. The
    // numbers do not pair up: sEdit4 goes with sCheckBox1, sEdit5 with sCheckBox2, sEdit3 with
    // sCheckBox5, and sEdit6 with sCheckBox6.
    QTest::newRow("experience booster") << "sEdit4" << QStringLiteral("Стим (опыт), %");
    QTest::newRow("honour booster") << "sEdit5" << QStringLiteral("Стим (честь), %");
    QTest::newRow("experience dossier") << "sEdit3" << QStringLiteral("Досье (Опыт), %");
    QTest::newRow("honour dossier") << "sEdit6" << QStringLiteral("Досье (Честь), %");
    // The lists have no label in the window, so this name is what tells them apart for a screen
    // reader.
    QTest::newRow("ships") << "sMemo1" << QStringLiteral("Кол-во кораблей");
    QTest::newRow("mobs") << "sMemo2" << QStringLiteral("Кол-во мобов");
    QTest::newRow("portals") << "sMemo3" << QStringLiteral("Кол-во порталов");
    QTest::newRow("status bar") << "sStatusBar1" << QStringLiteral("Строка состояния");
}

void WindowLayoutTest::controlsAreNamedForAssistiveTechnology()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    QCOMPARE(control(name.toLatin1())->accessibleName(), accessibleName);
}

void WindowLayoutTest::listLinesAreTheTextHeightApart_data()
{
    QTest::addColumn<ListText>("how");
    QTest::newRow("the lines of a run") << ListText::Calculated;
    QTest::newRow("lines typed into a list a rejected run emptied") << ListText::TypedAfterARejectedRun;
    QTest::newRow("a typed line that wraps") << ListText::Wrapped;
    QTest::newRow("pasted lines") << ListText::Pasted;
    QTest::newRow("a text that replaces the whole") << ListText::ReplacedWhole;
}

// Windows spaces a list's lines by the font's text height, 13 pixels at
// design, however the lines came there; Qt's own spacing for Tahoma's
// 11-pixel strike is 11. A scroll arrow moves by one line.
void WindowLayoutTest::listLinesAreTheTextHeightApart()
{
    QFETCH(ListText, how);
    KESTRIVAL_REQUIRE_TAHOMA();
    kestrival::skin::TsMemo* memo = m_form->sMemo1;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    switch (how) {
    case ListText::Calculated:
        calculate(QStringLiteral("0"), QStringLiteral("1000"));
        break;
    case ListText::TypedAfterARejectedRun:
        calculate(QStringLiteral("x"), QStringLiteral("1000"));
        // The point of this row is typing into an empty document, with no earlier line whose
        // spacing a new one could take over, so the emptiness is checked first.
        QCOMPARE(memo->toPlainText(), QString());
        QTest::keyClicks(memo, QStringLiteral("a"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("b"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("c"));
        break;
    case ListText::Wrapped:
        calculate(QStringLiteral("0"), QStringLiteral("1000"));
        // The end is the empty line after the last result, so the note starts a line of its own
        // and the wrapped parts belong to a single paragraph.
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, QStringLiteral("a note long enough to wrap twice in this narrow list of ships"));
        break;
    case ListText::Pasted:
        calculate(QStringLiteral("0"), QStringLiteral("1000"));
        // Pasting at the start puts the new lines ahead of the calculated ones, so the gap where
        // the two meet is measured too.
        memo->moveCursor(QTextCursor::Start);
        QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo\nthree\n"));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        break;
    case ListText::ReplacedWhole:
        calculate(QStringLiteral("0"), QStringLiteral("1000"));
        memo->setPlainText(QStringLiteral("one\ntwo\nthree"));
        break;
    }
    const QList<qreal> tops = kestrival::tests::lineTops(memo);
    // Three lines give at least two gaps. With fewer than two lines the loop would compare nothing
    // and pass.
    QVERIFY2(tops.size() >= 3, qPrintable(memo->toPlainText()));
    for (qsizetype i = 1; i < tops.size(); ++i)
        QVERIFY2(
            tops[i] - tops[i - 1] == 13,
            qPrintable(QStringLiteral("line %1 at %2, the one before at %3").arg(i).arg(tops[i]).arg(tops[i - 1])));
    // The scroll bar's step has to match the line distance, or each click on an arrow would shift
    // the text by a fraction of a line.
    QCOMPARE(memo->verticalScrollBar()->singleStep(), 13);
}

void WindowLayoutTest::resizingMovesOnlyTheStatusBar()
{
    const auto geometries = [this] {
        QMap<QString, QRect> all;
        // Direct children only: what lies inside a control, such as the panel in the status bar,
        // may move with its parent and is not part of the design's layout.
        for (QWidget* widget : m_form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            all.insert(widget->objectName(), widget->geometry());
        return all;
    };
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const QMap<QString, QRect> before = geometries();
    m_form->resize(900, 600);
    QMap<QString, QRect> after = geometries();
    // take() also removes the entry, so the bar is checked here and left out of the comparison
    // below. It keeps its height of 19, spans the new width and moves to row 581.
    QCOMPARE(after.take(QStringLiteral("sStatusBar1")), QRect(0, 600 - 19, 900, 19));
    QMap<QString, QRect> unchanged = before;
    unchanged.remove(QStringLiteral("sStatusBar1"));
    // Compares names as well as rectangles, so a control that appeared or vanished on resizing
    // would fail too.
    QCOMPARE(after, unchanged);
}

void WindowLayoutTest::layoutScalesWithTheTextHeight_data()
{
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QRect>("edit");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("headingPixels");
    // sEdit1 is 224, 40, 121 x 21: its right and bottom edges are 345 and 61.
    // clang-format off
    QTest::newRow("twice the height doubles everything")   << 26 << QRect(448, 80, 242, 42)            << QSize(1232, 716) << 26;
    // 345 x 14/13 = 371.5 rounds to 372 and 224 x 14/13 = 241.2 to 241, which makes the width 131.
    // Scaling the width itself would give 121 x 14/13 = 130.3, so 130. The client size is 616 and
    // 358 scaled and rounded: 663 and 386.
    QTest::newRow("14/13 scales the edges, not the sizes") << 14 << QRect(241, 43, 372 - 241, 66 - 43) << QSize(663, 386)  << 14;
    // clang-format on
}

void WindowLayoutTest::layoutScalesWithTheTextHeight()
{
    QFETCH(int, textHeight);
    QFETCH(QRect, edit);
    QFETCH(QSize, client);
    QFETCH(int, headingPixels);
    // Scaled before the window is shown, so the sizes below are those it opens with.
    m_form->scaleForTextHeight(textHeight);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QCOMPARE(m_form->sEdit1->geometry(), edit);
    QCOMPARE(m_form->size(), client);
    QCOMPARE(m_form->sLabel1->font().pixelSize(), headingPixels);
    // bottom() is the last row inside the rectangle, hence the 1: for a client height of 716 it is
    // 715.
    QCOMPARE(m_form->sStatusBar1->geometry().bottom(), client.height() - 1);
    QCOMPARE(m_form->sStatusBar1->width(), client.width());
}

// At Tahoma's 13 pixels of text height, the design's own.
void WindowLayoutTest::windowKeepsItsDesignSizeAtTheDesignTextHeight()
{
    KESTRIVAL_REQUIRE_TAHOMA();
    // The test does no scaling of its own: a text height of 13 against the design's 13 is a factor
    // of 1, which leaves the size as designed.
    QCOMPARE(m_form->size(), QSize(616, 358));
}

KESTRIVAL_APPLICATION_TEST_MAIN(WindowLayoutTest)

#include "tst_window_layout.moc"
