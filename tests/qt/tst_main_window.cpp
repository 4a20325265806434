// SPDX-License-Identifier: MIT
#include "skin/skinned_controls.h"
#include "tests/support/modal_box.h"
#include "tests/support/tahoma.h"
#include "tests/support/text_lines.h"
#include "toolkit/application.h"
#include "toolkit/fonts.h"
#include "ui/Unit2.h"

#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <functional>
#include <map>
#include <memory>
#include <string>

using kestrival::toolkit::Application;
using kestrival::toolkit::ErrorBox;
using kestrival::ui::TForm2;

// These tests look at the standard look; the skin has tests of its own.
static const QString kNoSkins = QStringLiteral("/nonexistent/kestrival/skins");

namespace {

// Text on the window's light background: the dark pixels.
bool ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The rows of an image that hold ink, from the top.
QList<int> inkRows(const QImage& image, const QRect& area)
{
    // A row goes in once, at its first dark pixel, so the size of the result is the number of
    // inked rows. They come in rising order, which lets a caller take back() as the lowest. An
    // area without ink gives an empty list, and back() must not be asked of that.
    QList<int> rows;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=. A
    // rectangle at 0 that is 19 high runs over rows 0 to 18.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (ink(image, x, y)) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

} // namespace

// How the lines of a list came there.
enum class ListText { Calculated, TypedAfterARejectedRun, Wrapped, Pasted, ReplacedWhole };
// Lets the enum travel in a QVariant, which is how Qt Test hands a column's value from the _data
// function to QFETCH.
Q_DECLARE_METATYPE(ListText)

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and again for each of
    // its data rows, so a row starts with a window of its own. A slot ending in _data fills the
    // rows for the slot of the same name without the ending.
    void init();
    void cleanup();

    void initialState_data();
    void initialState();
    void fontsAndColours();
    void labelsLieBeneathTheControls();
    void statusBarHidesTheListsBeneathIt();
    void statusBarPanelShowsItsWholeText();
    void headingsHaveTwoPixelStems();
    void bitmapStrikesOnlyWhereTheFontHasThem_data();
    void bitmapStrikesOnlyWhereTheFontHasThem();
    void labelsStandOnTheWindowsBaseline_data();
    void labelsStandOnTheWindowsBaseline();
    void accessibleNames_data();
    void accessibleNames();
    void tabCycleBeforeAndAfterTheFirstCalculation();
    void calculationFillsTheLists();
    void secondCalculationReplacesTheLines();
    void aRunPaintsEachListOnceAndAddsItsLinesInOneEdit();
    void typedTextStaysUntilTheNextCalculation();
    void listLinesAreTheTextHeightApart_data();
    void listLinesAreTheTextHeightApart();
    void enterInARankFieldCalculatesNothing();
    void conversionErrorShowsTheBoxAndEmptiesTheLists_data();
    void conversionErrorShowsTheBoxAndEmptiesTheLists();
    void realErrorBox();
    void errorBoxFitsTheScreen_data();
    void errorBoxFitsTheScreen();
    void shownTextCutsAndIsolatesTheQuote_data();
    void shownTextCutsAndIsolatesTheQuote();
    void hugeRankTextIsShownAbridged();
    void errorBoxReadsOutTheMessage_data();
    void errorBoxReadsOutTheMessage();
    void pastedTextReachesTheRules_data();
    void pastedTextReachesTheRules();
    void decimalSeparatorIsReadOnEveryRun_data();
    void decimalSeparatorIsReadOnEveryRun();
    void resizingMovesOnlyTheStatusBar();
    void textHeightIsTheWindowsMeasure();
    void layoutScalesWithTheTextHeight_data();
    void layoutScalesWithTheTextHeight();
    void programIcon();
    void applicationTitle_data();
    void applicationTitle();

private:
    // Searches by object name through children at every depth and gives null for a name it does
    // not find. Most callers use the result unchecked, so a renamed control has to be renamed in
    // the data rows too.
    QWidget* control(const char* name) const { return m_form->findChild<QWidget*>(QLatin1String(name)); }
    QStringList tabCycle();
    void calculate(const QString& now, const QString& promotion);

    // Built in init() and destroyed in cleanup(). Tests that need the real message box replace it
    // with another one halfway.
    std::unique_ptr<TForm2> m_form;
    // What the recording presenter of init() was given, oldest first. It stays empty in tests that
    // call cleanup() themselves, since the real presenter is then in place.
    std::vector<ErrorBox> m_boxes;
};

void MainWindowTest::init()
{
    // Every warning is a fault, but the offscreen plugin's note on size hints.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints).*")));
    // One MainWindowTest object serves the whole run, so boxes recorded by the row before would
    // still be here and upset the counts.
    m_boxes.clear();
    // The recorder returns at once, so a rejected run comes back from click() with nothing to
    // close, and the test reads the message afterwards from m_boxes.
    Application::instance()->setErrorPresenter([this](const ErrorBox& box, QWidget*) { m_boxes.push_back(box); });
    m_form = std::make_unique<TForm2>(nullptr, kNoSkins);
}

// Also called from inside tests that want the real message box: it drops the window and puts the
// real presenter back. Such a test then builds a new window itself, and Qt Test's own call at the
// end destroys that one.
void MainWindowTest::cleanup()
{
    // The window goes while the recorder is still installed, so an error raised during its
    // destruction would be recorded and not open a dialog.
    m_form.reset();
    Application::instance()->setErrorPresenter(kestrival::toolkit::showMessageBox);
}

// Runs one calculation the way a user would. click() emits the signal before it returns, so
// callers can look at the lists and m_boxes on the next line. It works on a window that was never
// shown, which many tests rely on.
void MainWindowTest::calculate(const QString& now, const QString& promotion)
{
    m_form->sEdit1->setWholeText(now);
    m_form->sEdit2->setWholeText(promotion);
    m_form->sButton1->click();
}

void MainWindowTest::initialState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");

    // Check boxes size themselves to their captions: only their position and
    // height are fixed. Labels size themselves to their text.
    const auto row = [](const char* name, QRect rect, const QString& text, bool visible = true) {
        // The name serves twice, as the row's title and as the object name that control() looks
        // up. A width of 0 in the rectangle is a mark, not an expected size: initialState() then
        // compares the height alone.
        QTest::newRow(name) << QString::fromLatin1(name) << rect << text << visible;
    };
    // This list runs to 0 + 361 = 361, below the window's 358 rows, and to 432 + 185 = 617, one
    // pixel past its width of 616.
    row("sMemo2", {432, 0, 185, 361}, QStringLiteral("Тут будет кол-во мобов..."), false);
    row("sEdit1", {224, 40, 121, 21}, QString());
    row("sMemo1", {0, 5, 168, 345}, QStringLiteral("Тут будет кол-во кораблей..."), false);
    row("sEdit2", {224, 96, 121, 21}, QString());
    row("sButton1", {248, 123, 75, 25}, QStringLiteral("Рассчитать"));
    // The bar fills the last rows of the window: 339 + 19 = 358. sMemo1 ends at 5 + 345 = 350 and
    // so reaches under it, while sMemo3 ends at 279 + 60 = 339, just where the bar begins.
    row("sStatusBar1", {0, 339, 616, 19}, QString());
    row("sMemo3", {174, 279, 252, 60}, QStringLiteral("Тут будет кол-во портов..."), false);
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

// Each row looks at one control of a fresh window. Place and size are checked for every kind of
// control alike; the chain of casts then picks the checks that fit the control's class.
void MainWindowTest::initialState()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, text);
    QFETCH(bool, visible);

    QCOMPARE(m_form->size(), QSize(616, 358));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Kestrival v 2.1"));
    QWidget* widget = control(name.toLatin1());
    // QVERIFY leaves the function when it fails, so a wrong name ends the row here and does not
    // reach a null pointer below.
    QVERIFY(widget);
    QCOMPARE(widget->pos(), rect.topLeft());
    // A width of 0 marks a control that sizes itself to its text. Its width depends on the font
    // and is compared with the size hint or the text's advance further down.
    if (rect.width() > 0)
        QCOMPARE(widget->size(), rect.size());
    else if (rect.height() > 0)
        QCOMPARE(widget->height(), rect.height());
    // The window is not shown in this test, so isVisible() would be false throughout.
    // isVisibleTo() asks whether the control would be seen once the window is.
    QCOMPARE(widget->isVisibleTo(m_form.get()), visible);

    if (auto* edit = qobject_cast<kestrival::skin::TsEdit*>(widget)) {
        QCOMPARE(edit->wholeText(), text);
        // Other tests put ten million characters into these fields and expect them back whole. A
        // lower limit would cut the text before the conversion sees it.
        QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max());
    } else if (auto* memo = qobject_cast<QTextEdit*>(widget)) {
        QCOMPARE(memo->toPlainText(), text);
        QVERIFY(!memo->isReadOnly());
        // Tab has to leave a list and not insert a tab character, or tabCycle() would get stuck in
        // the first visible list.
        QVERIFY(memo->tabChangesFocus());
        QCOMPARE(memo->lineWrapMode(), QTextEdit::WidgetWidth);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        QCOMPARE(box->text(), text);
        QVERIFY(!box->isChecked());
        QVERIFY(!box->isTristate());
        // The data row gives no width for a check box, so its own size hint is the measure: the
        // caption must fit exactly.
        QCOMPARE(box->width(), box->sizeHint().width());
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(button->text(), text);
        // A default or auto-default button may take Enter pressed elsewhere in the window. Both
        // are off, in step with enterInARankFieldCalculatesNothing().
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), text);
        // A label is exactly as wide as its text, with no margin at either side, so its left edge
        // is where the text begins.
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(text));
    } else if (auto* bar = qobject_cast<QStatusBar*>(widget)) {
        QVERIFY(bar->isSizeGripEnabled());
        // With no focus policy the bar stays out of the Tab order, as the lists in
        // tabCycleBeforeAndAfterTheFirstCalculation() expect.
        QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
        const QList<QLabel*> panels = bar->findChildren<QLabel*>();
        // One panel is expected, and the check comes first because front() on an empty list is not
        // allowed.
        QCOMPARE(panels.size(), 1);
        QVERIFY(!panels.front()->text().isEmpty());
    }
}

void MainWindowTest::fontsAndColours()
{
    const auto pixelsAndWeight = [this](const char* name) {
        const QFont font = control(name)->font();
        // pixelSize() gives -1 for a font whose size was set in points, so comparing it also
        // proves that the sizes are set in pixels.
        return std::pair(font.pixelSize(), font.bold());
    };
    // QFont::family() returns the family that was asked for, not the one the system found. This
    // holds on a machine without Tahoma too, so the test has no need of the font.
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

// The probe point 250, 270 lies 5 pixels in from sLabel6's corner at 245, 265 and inside
// sCheckBox5's rows 259 to 278. childAt() gives the uppermost of the controls there, so the answer
// tells which one is in front.
void MainWindowTest::labelsLieBeneathTheControls()
{
    // sLabel6 lies inside sCheckBox5's rectangle; the box covers it.
    QCOMPARE(m_form->childAt(250, 270), m_form->sCheckBox5);
    // Being in front is not enough: without a background of its own the check box would let the
    // percent sign beneath it show through.
    QVERIFY(m_form->sCheckBox5->autoFillBackground());
    // Siblings are stacked in the order of the child list, later ones in front. The last label
    // must therefore come before sMemo2, or labels would be drawn over the controls.
    const QObjectList children = m_form->children();
    QVERIFY(children.indexOf(m_form->sLabel7) < children.indexOf(m_form->sMemo2));
}

void MainWindowTest::statusBarHidesTheListsBeneathIt()
{
    // The bar covers the lower ends of sMemo1 and sMemo2; what they show
    // must not come through it, before or after the lists fill.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const QRect bar = m_form->sStatusBar1->geometry();
    // The area is grabbed from the window, not from the bar, so that it includes whatever the
    // lists beneath would paint there.
    const QImage before = m_form->grab(bar).toImage();
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    // The lists are hidden until the first run, which is why calculate() comes first. The long
    // unbroken text then wraps and fills them down to their lower ends, where the bar lies.
    m_form->sMemo1->setPlainText(QString(2000, QLatin1Char('W')));
    m_form->sMemo2->setPlainText(QString(2000, QLatin1Char('W')));
    QCoreApplication::processEvents();
    // Guards the comparison below: if the list no longer reached under the bar, the two images
    // would agree without proving anything. By the design sizes they share rows 339 to 349.
    QVERIFY(m_form->sMemo1->geometry().intersects(bar));
    QCOMPARE(m_form->grab(bar).toImage(), before);
}

void MainWindowTest::statusBarPanelShowsItsWholeText()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const auto* panel = m_form->sStatusBar1->findChild<QLabel*>();
    const QFontMetrics metrics(panel->font());
    // contentsRect() leaves out the frame and margins, so this is the room the text really has.
    const QRect contents = panel->contentsRect();
    QVERIFY2(contents.height() >= metrics.height(),
             qPrintable(QStringLiteral("%1 rows for text %2 high").arg(contents.height()).arg(metrics.height())));
    QVERIFY(m_form->sStatusBar1->rect().contains(panel->geometry()));

    // On screen: as many rows of ink as the same text drawn with room to
    // spare, so the descenders of "р" and "g" are not cut off.
    const QImage image = m_form->sStatusBar1->grab(panel->geometry()).toImage();
    // Three times the text's height, with the text centred in it, leaves more than enough room
    // above and below: nothing can be clipped in this image.
    QImage free(panel->width(), 3 * metrics.height(), QImage::Format_RGB32);
    free.fill(Qt::white);
    QPainter painter(&free);
    painter.setFont(panel->font());
    painter.setPen(Qt::black);
    painter.drawText(free.rect(), Qt::AlignCenter, panel->text());
    painter.end();
    // Only the number of inked rows is compared, because the text stands at different heights in
    // the two images. A row lost at the top or bottom of the panel makes its count smaller.
    // Looking at the contents alone keeps the panel's frame from being counted as ink.
    QCOMPARE(inkRows(image, contents).size(), inkRows(free, free.rect()).size());
}

void MainWindowTest::headingsHaveTwoPixelStems()
{
    // The stem widths hold for Tahoma's own bitmaps; a font standing in for it may have others.
    KESTRIVAL_REQUIRE_TAHOMA();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    for (const QLabel* heading : {m_form->sLabel1, m_form->sLabel2}) {
        // The stems are the runs of ink along each row: in bold Tahoma at
        // 13 pixels most of them are two pixels wide; in regular, one.
        const QImage image = m_form->grab(heading->geometry()).toImage();
        // Length of a run of ink to the number of runs of that length, over the whole label.
        std::map<int, int> runs;
        for (int y = 0; y < image.height(); ++y) {
            int run = 0;
            // Goes one step past the last column, so that a run touching the right edge is closed
            // and counted. With a width of 5 and ink at 3 and 4, run is 2 after x = 4, and x = 5
            // adds it to runs[2]. The width is tested before the pixel is read, so no pixel
            // outside is asked for.
            for (int x = 0; x <= image.width(); ++x) {
                if (x < image.width() && ink(image, x, y)) {
                    ++run;
                } else if (run > 0) {
                    ++runs[run];
                    run = 0;
                }
            }
        }
        // max_element() returns end() for an empty map, and that must not be dereferenced.
        QVERIFY(!runs.empty());
        // Compares how often each length occurs, not the length itself: {1: 10, 2: 40, 3: 5} gives
        // the entry for 2. In a tie the shorter run wins, because the map is sorted and the first
        // maximum is returned.
        const auto commonest = std::max_element(runs.begin(), runs.end(),
                                                [](const auto& a, const auto& b) { return a.second < b.second; });
        QCOMPARE(commonest->first, 2);
    }
}

void MainWindowTest::bitmapStrikesOnlyWhereTheFontHasThem_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<qreal>("devicePixelRatio");
    QTest::addColumn<bool>("smoothed");
    // Tahoma Bold has strikes for 9 to 13, 15 and 16 pixels, Tahoma also
    // for 8; DejaVu Sans has none.
    // clang-format off
    QTest::newRow("Tahoma Bold at 13")                << "Tahoma"      << true  << 13 << 1.0  << false;
    // 14 falls in the gap between the strikes for 13 and 15 pixels, so the text must come out as
    // the platform draws it.
    QTest::newRow("Tahoma Bold at 14")                << "Tahoma"      << true  << 14 << 1.0  << true;
    // 8 pixels has a strike in the regular face only. This row and the next differ in weight alone
    // and expect opposite results.
    QTest::newRow("Tahoma Bold at 8")                 << "Tahoma"      << true  << 8  << 1.0  << true;
    QTest::newRow("Tahoma at 8")                      << "Tahoma"      << false << 8  << 1.0  << false;
    // What counts is the size in device pixels: 13 × 1.25 = 16.25, for which there is no strike,
    // although there is one for 13.
    QTest::newRow("Tahoma Bold at 13 logical, 1.25")  << "Tahoma"      << true  << 13 << 1.25 << true;
    // The reverse case: 8 × 2 = 16 device pixels has a bold strike, although 8 has none.
    QTest::newRow("Tahoma Bold at 8 logical, 2")      << "Tahoma"      << true  << 8  << 2.0  << false;
    QTest::newRow("another bold font at 13")          << "DejaVu Sans" << true  << 13 << 1.0  << true;
    // clang-format on
}

// Text is drawn unsmoothed exactly where the font that Qt draws has a bitmap
// strike for the size in device pixels: where Tahoma is missing, the bold
// font that stands in for it is not drawn as jagged outlines.
void MainWindowTest::bitmapStrikesOnlyWhereTheFontHasThem()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(int, pixelSize);
    QFETCH(qreal, devicePixelRatio);
    QFETCH(bool, smoothed);
    KESTRIVAL_REQUIRE_TAHOMA();
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // QFont keeps the name that was asked for; QFontInfo tells what the system matched. If DejaVu
    // Sans is missing and Tahoma is used for it, a strike exists after all and the expected value
    // would be wrong.
    if (family != u"Tahoma" && QFontInfo(font).family() == u"Tahoma")
        QSKIP("Tahoma stands in for the other font here");
    const auto draw = [devicePixelRatio](const QFont& drawn) {
        // The image is sized in device pixels, 240 by 60 at a ratio of 2, and told its ratio
        // before the painter starts. The painter then works in logical units, so the same point
        // and font size serve at each ratio.
        QImage image(QSize(120, 30) * devicePixelRatio, QImage::Format_RGB32);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(drawn);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(2, 20), QStringLiteral("Очей ранга"));
        return image;
    };
    const QImage image = draw(kestrival::toolkit::withBitmapStrike(font, devicePixelRatio));
    if (smoothed) {
        // As the platform draws the font: smoothed where it smooths (on
        // Windows, Tahoma's own table may say not to).
        QCOMPARE(image, draw(font));
    } else {
        // Bitmaps have no shades of grey.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int grey = qGray(image.pixel(x, y));
                QVERIFY2(grey == 0 || grey == 255,
                         qPrintable(QStringLiteral("grey %1 at %2, %3").arg(grey).arg(x).arg(y)));
            }
        }
    }
}

void MainWindowTest::labelsStandOnTheWindowsBaseline_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("baseline");
    // Tahoma's Windows ascent: 13 pixels at 13 pixels, 11 at 11.
    QTest::newRow("heading") << "sLabel1" << 13;
    QTest::newRow("second heading") << "sLabel2" << 13;
    QTest::newRow("percent sign") << "sLabel4" << 11;
}

void MainWindowTest::labelsStandOnTheWindowsBaseline()
{
    QFETCH(QString, name);
    QFETCH(int, baseline);
    KESTRIVAL_REQUIRE_TAHOMA();
    const auto* label = qobject_cast<QLabel*>(control(name.toLatin1()));
    // The baseline is measured from the label's top: whatever space the label leaves above its
    // text, plus the font's ascent. For sLabel1, whose top is at 26, a baseline of 13 puts the
    // text on row 39 of the window.
    QCOMPARE(label->contentsRect().top() + label->fontMetrics().ascent(), baseline);
    // Only the percent sign can be checked by its pixels. The headings contain letters that reach
    // below the baseline, so their lowest row of ink says nothing about it.
    if (label->text() == u"%") {
        // The sign stands on the baseline: its lowest row is just above it.
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        const QImage image = m_form->grab(label->geometry()).toImage();
        const QList<int> rows = inkRows(image, image.rect());
        QVERIFY(!rows.isEmpty());
        // Rows count from 0, so with a baseline of 11 the sign's lowest row is 10.
        QCOMPARE(rows.back(), baseline - 1);
    }
}

void MainWindowTest::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("rank now") << "sEdit1" << QStringLiteral("Очей ранга (сейчас)");
    QTest::newRow("rank before promotion") << "sEdit2" << QStringLiteral("Очей ранга, до повышения");
    // The numbers of the fields do not follow those of the check boxes: sEdit4 belongs to
    // sCheckBox1, sEdit5 to sCheckBox2, sEdit3 to sCheckBox5 and sEdit6 to sCheckBox6. Their
    // positions agree, as sEdit4 at row 154 stands beside sCheckBox1 at row 156.
    QTest::newRow("experience booster") << "sEdit4" << QStringLiteral("Стим (опыт), %");
    QTest::newRow("honour booster") << "sEdit5" << QStringLiteral("Стим (честь), %");
    QTest::newRow("experience dossier") << "sEdit3" << QStringLiteral("Досье (Опыт), %");
    QTest::newRow("honour dossier") << "sEdit6" << QStringLiteral("Досье (Честь), %");
    QTest::newRow("ships") << "sMemo1" << QStringLiteral("Кол-во кораблей");
    QTest::newRow("mobs") << "sMemo2" << QStringLiteral("Кол-во мобов");
    QTest::newRow("portals") << "sMemo3" << QStringLiteral("Кол-во порталов");
    QTest::newRow("status bar") << "sStatusBar1" << QStringLiteral("Строка состояния");
}

void MainWindowTest::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    QCOMPARE(control(name.toLatin1())->accessibleName(), accessibleName);
}

// Presses Tab and notes where the focus lands until it is back at sEdit1, so the result begins
// with the control after the starting one and ends with sEdit1. A control must have the focus
// already, since the key is sent to whatever focusWidget() returns.
QStringList MainWindowTest::tabCycle()
{
    QStringList visited;
    // The limit ends the loop when the focus never returns to sEdit1. The longest cycle expected
    // has 16 stops, so 20 presses are enough.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
        if (visited.back() == QLatin1String("sEdit1"))
            break;
    }
    return visited;
}

void MainWindowTest::tabCycleBeforeAndAfterTheFirstCalculation()
{
    m_form->show();
    // Focus belongs to the active window only; without activation focusWidget() could be null.
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // The new window must put the focus in sEdit1 by itself. The macro keeps handling events until
    // that has happened or its time is up.
    QTRY_COMPARE(QApplication::focusWidget(), m_form->sEdit1);

    // Hidden controls are passed over, so the three lists are missing here. The order is not the
    // one on screen: sEdit3 at row 258 comes between sCheckBox1 at row 156 and sCheckBox2 at row
    // 177.
    const QStringList before
        = {"sEdit2",     "sButton1",   "sCheckBox1", "sEdit3", "sCheckBox2", "sEdit4", "sCheckBox3",
           "sCheckBox4", "sCheckBox5", "sEdit5",     "sEdit6", "sCheckBox6", "sEdit1"};
    QCOMPARE(tabCycle(), before);

    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    // Sets the starting point of the second cycle, wherever the run left the focus.
    m_form->sEdit1->setFocus(Qt::TabFocusReason);
    // The 13 stops of before plus the three lists, each at its own place in the order and not
    // added at the end.
    const QStringList after
        = {"sMemo1",     "sEdit2",     "sButton1",   "sMemo3", "sCheckBox1", "sEdit3",     "sCheckBox2", "sEdit4",
           "sCheckBox3", "sCheckBox4", "sCheckBox5", "sEdit5", "sEdit6",     "sCheckBox6", "sMemo2",     "sEdit1"};
    QCOMPARE(tabCycle(), after);

    // Entering an edit with the keyboard selects its whole text.
    QCOMPARE(QApplication::focusWidget(), m_form->sEdit1);
    // The text is the one calculate() put in, and the Tab that ended the cycle is what selected
    // it.
    QCOMPARE(m_form->sEdit1->selectedText(), QStringLiteral("0"));
}

// Fixed expected results for one pair of values. The first and third lists are compared in full,
// the long second one by its line count and three of its lines.
void MainWindowTest::calculationFillsTheLists()
{
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    QVERIFY(m_form->sMemo1->isVisibleTo(m_form.get()));
    QVERIFY(m_form->sMemo2->isVisibleTo(m_form.get()));
    QVERIFY(m_form->sMemo3->isVisibleTo(m_form.get()));
    QCOMPARE(m_form->sMemo1->toPlainText(),
             QStringLiteral("17 Голиафов\n21 Веников\n333 Пипеток\n167 Ямато\n83 Леончиков\n56 Defcom\n33 Пираний\n"
                            "22 Ностриков\n24 Бигов\n"));
    // The text ends in a line break, so the split yields an empty last entry. Index 33 is
    // therefore the last real line, the 34th.
    const QStringList mobs = m_form->sMemo2->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(mobs.size(), 35); // 34 lines, each followed by a line break
    QCOMPARE(mobs.front(), QStringLiteral("2000 Штройенров"));
    QCOMPARE(mobs.at(21), QStringLiteral("62 Босс Крисов"));
    QCOMPARE(mobs.at(33), QStringLiteral("125 Убер ШтройнеРов"));
    QCOMPARE(m_form->sMemo3->toPlainText(), QStringLiteral("1 Альф\n0 Бетт\n0 Гамм\n0 Дельт\n"));
    QVERIFY(m_boxes.empty());
}

void MainWindowTest::secondCalculationReplacesTheLines()
{
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    const QString first = m_form->sMemo2->toPlainText();
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    QCOMPARE(m_form->sMemo2->toPlainText(), first);
    // Counts the 34 lines and the empty one after the last break. Had the second run added its
    // lines to the old ones, there would be 34 more.
    QCOMPARE(m_form->sMemo2->document()->blockCount(), 35);
    // Equal values are not an error: sMemo3 is filled as before, with 0 where the earlier runs had
    // 1.
    calculate(QStringLiteral("100"), QStringLiteral("100"));
    QCOMPARE(m_form->sMemo3->toPlainText(), QStringLiteral("0 Альф\n0 Бетт\n0 Гамм\n0 Дельт\n"));
}

// Counts the paints of a list's viewport and the edits that add text to it:
// lines added in one edit are laid out in one pass. (Emptying a list counts
// as adding one character, the empty line it leaves.)
class ListActivity : public QObject
{
public:
    // Starts counting from the moment it is created, so whatever the list did before is left out.
    // It has no signals or slots of its own and needs no Q_OBJECT.
    explicit ListActivity(QTextEdit* list)
    {
        // A text edit draws its text on its viewport, so that is where the paint events arrive; a
        // filter on the list itself would miss them.
        list->viewport()->installEventFilter(this);
        // Passing this as the context ends the connection with the object, so the lambda cannot
        // touch a counter that is gone.
        connect(list->document(), &QTextDocument::contentsChange, this,
                [this](int, int, int added) { insertions += added > 1; });
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a paint and 0 for other events.
        paints += event->type() == QEvent::Paint;
        // False lets the event go on to the list, which still paints as usual.
        return false;
    }
    int paints = 0;
    int insertions = 0;
};

void MainWindowTest::aRunPaintsEachListOnceAndAddsItsLinesInOneEdit()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The first run makes the hidden lists visible, which causes paints of its own. Handling the
    // events here uses those up before the counting starts.
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    QCoreApplication::processEvents();
    // Held by pointer because a QObject can be neither copied nor moved, which a vector of the
    // objects themselves would require.
    std::vector<std::unique_ptr<ListActivity>> lists;
    for (QTextEdit* memo : {m_form->sMemo1, m_form->sMemo2, m_form->sMemo3})
        lists.push_back(std::make_unique<ListActivity>(memo));
    // Other values than before, so the run brings new text and is not a repetition of what the
    // lists already show.
    calculate(QStringLiteral("5"), QStringLiteral("123456"));
    // Repaints are queued and merged until the events are handled. One paint per list means that
    // the run itself forced none in between.
    QCoreApplication::processEvents();
    for (const auto& list : lists) {
        QCOMPARE(list->paints, 1);
        QCOMPARE(list->insertions, 1);
    }
}

void MainWindowTest::typedTextStaysUntilTheNextCalculation()
{
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    // The lists end in a line break, so the end is an empty line of its own and the note does not
    // run on from the last result.
    m_form->sMemo3->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_form->sMemo3, QStringLiteral("note"));
    QTest::keyClick(m_form->sMemo3, Qt::Key_Return);
    // Shows that the user can write in a list and that the text is really there before the next
    // run removes it.
    QVERIFY(m_form->sMemo3->toPlainText().endsWith(QStringLiteral("0 Дельт\nnote\n")));
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    QCOMPARE(m_form->sMemo3->toPlainText(), QStringLiteral("1 Альф\n0 Бетт\n0 Гамм\n0 Дельт\n"));
}

void MainWindowTest::listLinesAreTheTextHeightApart_data()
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
void MainWindowTest::listLinesAreTheTextHeightApart()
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
        // Makes sure the rejected run left nothing behind, so that the three lines measured are
        // the typed ones.
        QCOMPARE(memo->toPlainText(), QString());
        // The first line goes into the emptied list and the others come from Return, so neither
        // gets its spacing from lines that a run added.
        QTest::keyClicks(memo, QStringLiteral("a"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("b"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("c"));
        break;
    case ListText::Wrapped:
        calculate(QStringLiteral("0"), QStringLiteral("1000"));
        memo->moveCursor(QTextCursor::End);
        // Typed after the last line break, this becomes one paragraph laid out over several lines.
        // It covers the distance inside a paragraph, not just between paragraphs.
        QTest::keyClicks(memo, QStringLiteral("a note long enough to wrap twice in this narrow list of ships"));
        break;
    case ListText::Pasted:
        calculate(QStringLiteral("0"), QStringLiteral("1000"));
        // At the start, so that the pasted lines meet the calculated ones and the distance across
        // that border is measured too.
        memo->moveCursor(QTextCursor::Start);
        QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo\nthree\n"));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        break;
    case ListText::ReplacedWhole:
        calculate(QStringLiteral("0"), QStringLiteral("1000"));
        // Replaces the whole document, formats included, so spacing that had been set on the old
        // lines only would be lost here.
        memo->setPlainText(QStringLiteral("one\ntwo\nthree"));
        break;
    }
    const QList<qreal> tops = kestrival::tests::lineTops(memo);
    // With fewer than three lines the loop would have at most one distance to compare, and with
    // one line it would pass without comparing.
    QVERIFY2(tops.size() >= 3, qPrintable(memo->toPlainText()));
    // Each line is measured against the one before it, hence the start at 1. The difference must
    // be 13 exactly; a rounding error that grew down the list would show.
    for (qsizetype i = 1; i < tops.size(); ++i)
        QVERIFY2(
            tops[i] - tops[i - 1] == 13,
            qPrintable(QStringLiteral("line %1 at %2, the one before at %3").arg(i).arg(tops[i]).arg(tops[i - 1])));
    QCOMPARE(memo->verticalScrollBar()->singleStep(), 13);
}

void MainWindowTest::enterInARankFieldCalculatesNothing()
{
    m_form->sEdit1->setWholeText(QStringLiteral("0"));
    m_form->sEdit2->setWholeText(QStringLiteral("1000"));
    // Counts presses of the button itself, so a press is noticed whatever the calculation then
    // does.
    QSignalSpy clicks(m_form->sButton1, &QPushButton::clicked);
    QTest::keyClick(m_form->sEdit1, Qt::Key_Return);
    QTest::keyClick(m_form->sEdit2, Qt::Key_Enter);
    QTest::keyClick(m_form->sEdit2, Qt::Key_Escape);
    QCOMPARE(clicks.count(), 0);
    // A second proof, apart from the signal: the lists appear with the first run, so while they
    // are hidden none has taken place.
    QVERIFY(!m_form->sMemo1->isVisibleTo(m_form.get()));
    // The button itself takes Space and Enter.
    QTest::keyClick(m_form->sButton1, Qt::Key_Space);
    // Waits for the count to arrive, as a key press need not lead to the click before keyClick()
    // returns.
    QTRY_COMPARE(clicks.count(), 1);
    QTest::keyClick(m_form->sButton1, Qt::Key_Return);
    QTRY_COMPARE(clicks.count(), 2);
    QTest::keyClick(m_form->sButton1, Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE(clicks.count(), 3);
    // With Ctrl or Alt held, Enter is not for the button.
    QTest::keyClick(m_form->sButton1, Qt::Key_Return, Qt::ControlModifier);
    // Gives a late click time to arrive. Read at once, the count would be 3 even if one were still
    // on its way.
    QTest::qWait(50);
    QCOMPARE(clicks.count(), 3);
    QVERIFY(m_form->sMemo1->isVisibleTo(m_form.get()));
}

void MainWindowTest::conversionErrorShowsTheBoxAndEmptiesTheLists_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("promotion");
    QTest::addColumn<bool>("boosterTicked");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("letters in the promotion")               << "0" << "abc" << false << QStringLiteral("''abc'' is not a valid integer value.");
    // Both ranks are wrong but only one box appears, and it quotes the promotion: that field is
    // converted before the current rank.
    QTest::newRow("both rejected: the promotion is quoted") << "x" << "y"   << false << QStringLiteral("''y'' is not a valid integer value.");
    // An empty field is not taken as 0. The promotion is valid here, so the conversion gets as far
    // as the current rank and quotes nothing between the quote marks.
    QTest::newRow("empty current")                          << ""  << "5"   << false << QStringLiteral("'''' is not a valid integer value.");
    // With sCheckBox1 ticked, the percentage in sEdit4 is converted before either rank, so its
    // error wins. The real-number message has single quote marks where the integer message has
    // double ones.
    QTest::newRow("bonus step first")                       << "x" << "y"   << true  << QStringLiteral("'p' is not a valid floating point value.");
    // clang-format on
}

void MainWindowTest::conversionErrorShowsTheBoxAndEmptiesTheLists()
{
    QFETCH(QString, now);
    QFETCH(QString, promotion);
    QFETCH(bool, boosterTicked);
    QFETCH(QString, text);

    m_form->sCheckBox1->setChecked(boosterTicked);
    // Set in every row. While the box is not ticked the field is not read, so the first three rows
    // get past this text.
    m_form->sEdit4->setWholeText(QStringLiteral("p"));
    calculate(now, promotion);
    // One box per rejected run; the check also has to pass before front() may be used.
    QCOMPARE(m_boxes.size(), 1u);
    QCOMPARE(m_boxes.front().caption, QStringLiteral("kestrival_qt_tests"));
    QCOMPARE(m_boxes.front().text, text);
    for (QTextEdit* memo : {m_form->sMemo1, m_form->sMemo2, m_form->sMemo3}) {
        // A rejected run still makes the lists visible, but leaves them without text.
        QVERIFY(memo->isVisibleTo(m_form.get()));
        QCOMPARE(memo->toPlainText(), QString());
    }
    QCOMPARE(m_form->sEdit2->wholeText(), promotion); // what the user typed stays

    // Unticking takes the bad percentage out of play without changing it. The next run must work
    // normally after the error, and the count staying at 1 shows that it raised no new box.
    m_form->sCheckBox1->setChecked(false);
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    QCOMPARE(m_boxes.size(), 1u);
    // Nine lines of results and the empty one after the last break.
    QCOMPARE(m_form->sMemo1->document()->blockCount(), 10);
}

void MainWindowTest::realErrorBox()
{
    // Puts the real presenter in place of the recorder. It destroys the window as well, so a new
    // one is built next.
    cleanup();
    m_form = std::make_unique<TForm2>(nullptr, kNoSkins);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    bool modal = false;
    // Has to exist before the calculation starts. The modal box holds up calculate() until it is
    // closed, so it can be looked at and dismissed only from a handler that runs meanwhile.
    kestrival::tests::ModalBoxHandler handler([&](QMessageBox* box) {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        // The pointers are good only while the box exists; after it has closed the test uses no
        // more than their number.
        buttons = box->buttons();
        modal = box->isModal() && box->parentWidget() == m_form.get();
        box->button(QMessageBox::Ok)->click();
    });
    calculate(QStringLiteral("1"), QStringLiteral("1.5"));
    // If no box came up, the variables would still hold their starting values; this tells that
    // case apart from a box with wrong contents.
    QVERIFY(handler.handled());
    QCOMPARE(caption, QStringLiteral("kestrival_qt_tests"));
    // Unlike the recorded message, the text on screen has the quote between U+2068 and U+2069,
    // which keep its writing direction from affecting the sentence.
    QCOMPARE(text, QStringLiteral("''\u20681.5\u2069'' is not a valid integer value."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons.size(), 1);
    QVERIFY(modal);
    QVERIFY(m_form->isVisible());
}

void MainWindowTest::errorBoxFitsTheScreen_data()
{
    // True sends the text through sEdit2 and a calculation, so it ends up quoted in a message;
    // false shows it as the whole message of an exception.
    QTest::addColumn<bool>("conversion");
    QTest::addColumn<QString>("text");
    // Repeats "1" and the line end: 60 lines with LF are 120 characters, 500 with CR LF are 1,500.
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
void MainWindowTest::errorBoxFitsTheScreen()
{
    QFETCH(bool, conversion);
    QFETCH(QString, text);
    cleanup();
    m_form = std::make_unique<TForm2>(nullptr, kNoSkins);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const QRect available = m_form->screen()->availableGeometry();
    QRect box;
    QRect button;
    QString shown;
    QString copied;
    kestrival::tests::ModalBoxHandler handler([&](QMessageBox* messageBox) {
        // Taken while the box is open, as are the other values here. frameGeometry() includes the
        // title bar and borders, which must fit on the screen too.
        box = messageBox->frameGeometry();
        QAbstractButton* ok = messageBox->button(QMessageBox::Ok);
        // The button's position is relative to the box; mapped to global coordinates it can be
        // compared with the screen.
        button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        shown = messageBox->text();
        // What Ctrl+C does; the offscreen platform gives a box no focus to
        // take the key.
        if (auto* copy = messageBox->findChild<QShortcut*>(); copy && copy->key() == QKeySequence::Copy)
            emit copy->activated();
        copied = QGuiApplication::clipboard()->text();
        ok->click();
    });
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
    // The copy has the caption and the message between rules. The message is the full one, without
    // the cut, the isolates or the break marks of the text on screen.
    QCOMPARE(copied, rule + QStringLiteral("kestrival_qt_tests\n") + rule + message + QLatin1Char('\n') + rule);
    // Shown: the text with places to break the line, cut where it must be.
    shown.remove(QChar(0x200B));
    if (conversion) {
        const QString start = QStringLiteral("''\u2068");
        const QString end = QStringLiteral("\u2069'' is not a valid integer value.");
        QVERIFY(shown.startsWith(start) && shown.endsWith(end));
        // Takes off the fixed parts on either side of the quote. Start and end are known to be
        // there, so the length cannot come out negative.
        QString quoted = shown.sliced(start.size(), shown.size() - start.size() - end.size());
        if (quoted.endsWith(QChar(0x2026)))
            quoted.chop(1);
        // A lower bound, as the number of characters that fit depends on screen and font: at least
        // 20, or the whole text if it is shorter, like the override row with its 5. What is shown
        // must also be the beginning of the text, not some other part.
        QVERIFY2(quoted.size() >= std::min<qsizetype>(text.size(), 20) && text.startsWith(quoted),
                 qPrintable(QString::number(quoted.size())));
    } else {
        // Here the message as a whole is cut, as there is no quote to shorten. 500 lines are
        // expected not to fit, so the ellipsis is required and the rest must be the beginning of
        // the text.
        QVERIFY(shown.endsWith(QChar(0x2026)) && text.startsWith(shown.chopped(1)));
    }
}

void MainWindowTest::shownTextCutsAndIsolatesTheQuote_data()
{
    QTest::addColumn<QString>("text");
    // Where the quoted part begins in the text, 2 after the two quote marks, or -1 when the
    // message quotes nothing. Lengths count UTF-16 units.
    QTest::addColumn<qsizetype>("quoteStart");
    QTest::addColumn<qsizetype>("quoteLength");
    QTest::addColumn<qsizetype>("maxShown");
    QTest::addColumn<QString>("shown");
    const QString value = QStringLiteral("'' is not a valid integer value.");
    // clang-format off
    QTest::newRow("a short quote is set apart")    << "''1.5" + value                         << qsizetype(2)  << qsizetype(3) << qsizetype(6) << "''\u20681.5\u2069" + value;
    QTest::newRow("an override stays inside")      << "''\u202E1000" + value                  << qsizetype(2)  << qsizetype(5) << qsizetype(6) << "''\u2068\u202E1000\u2069" + value;
    // The limit is inclusive: 6 characters with a limit of 6 are shown whole and without an
    // ellipsis; the row after it, with 7, is the first to be cut.
    QTest::newRow("as long as may be shown")       << "''abcdef" + value                      << qsizetype(2)  << qsizetype(6) << qsizetype(6) << "''\u2068abcdef\u2069" + value;
    QTest::newRow("a long quote is cut")           << "''abcdefg" + value                     << qsizetype(2)  << qsizetype(7) << qsizetype(6) << "''\u2068abcdef\u2026\u2069" + value;
    // U+1F680 takes two units, so the quote is 5 + 2 + 1 = 8 long. A cut after 6 would leave half
    // of the pair; it moves back to 5 and the character goes altogether.
    QTest::newRow("a pair the cut splits goes")    << "''abcde\U0001F680x" + value            << qsizetype(2)  << qsizetype(8) << qsizetype(6) << "''\u2068abcde\u2026\u2069" + value;
    // With no quote the limit applies to the whole text, and no isolates are added.
    QTest::newRow("no quote: cut, not set apart")  << QStringLiteral("abcdefg")               << qsizetype(-1) << qsizetype(0) << qsizetype(6) << QStringLiteral("abcdef\u2026");
    QTest::newRow("no quote, short")               << QStringLiteral("Unknown error.")        << qsizetype(-1) << qsizetype(0) << qsizetype(1000) << QStringLiteral("Unknown error.");
    // clang-format on
}

void MainWindowTest::shownTextCutsAndIsolatesTheQuote()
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
    layout.beginLayout();
    // One line with no width set takes in the whole text, so the two words below can be compared
    // on the same line.
    layout.createLine();
    layout.endLayout();
    // Searched from the end, so the words found belong to the sentence and not to the quote. The
    // rows without a quote do not contain them; they give -1 and skip the check.
    const qsizetype is = actual.lastIndexOf(QStringLiteral("is not"));
    if (is >= 0) {
        const qsizetype value = actual.lastIndexOf(QStringLiteral("value"));
        // cursorToX() gives the place on screen. In reading order "is not" stands to the left of
        // "value"; an override escaping from the quote would swap them.
        QVERIFY(layout.lineAt(0).cursorToX(int(is)) < layout.lineAt(0).cursorToX(int(value)));
    }
}

void MainWindowTest::errorBoxReadsOutTheMessage_data()
{
    QTest::addColumn<QString>("promotion");
    QTest::addColumn<QString>("message");
    // Made from the limit itself, so the quote stays too long for the box if that limit is
    // changed.
    const QString huge(3 * kestrival::toolkit::kMaxQuotedInBox, QLatin1Char('7'));
    // clang-format off
    QTest::newRow("a short quote")           << "1.5" << "''1.5'' is not a valid integer value.";
    QTest::newRow("a right-to-left quote")   << "\u05D0\u05D1" << "''\u05D0\u05D1'' is not a valid integer value.";
    QTest::newRow("a quote the box abridges") << huge + "x" << "''" + huge + "x'' is not a valid integer value.";
    // clang-format on
}

// The box isolates the quote and breaks long runs for the eye alone: what
// assistive technology reads of it is the message itself, with its full stop.
void MainWindowTest::errorBoxReadsOutTheMessage()
{
    QFETCH(QString, promotion);
    QFETCH(QString, message);
    cleanup();
    m_form = std::make_unique<TForm2>(nullptr, kNoSkins);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QStringList read;
    kestrival::tests::ModalBoxHandler handler([&](QMessageBox* box) {
        // A std::function because the lambda calls itself for the children, which it could not do
        // through an auto variable.
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
                if (const QString text = node->text(kind); !text.isEmpty())
                    read << text;
            }
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i));
        };
        // The tree is read while the box is open, before the click on OK closes it.
        walk(QAccessible::queryAccessibleInterface(box));
        box->button(QMessageBox::Ok)->click();
    });
    calculate(QStringLiteral("1"), promotion);
    QVERIFY(handler.handled());
    // One of the collected strings must equal the whole message; a message spread over several
    // nodes would not count. Failure texts are cut to 300 characters, as the quotes can be very
    // long.
    QVERIFY2(read.contains(message), qPrintable(read.join(QLatin1Char('|')).left(300)));
    for (const QString& text : std::as_const(read)) {
        // The two isolates and the zero-width space, which the box adds for display. They may not
        // turn up in any name, description or value.
        for (const char16_t mark : {u'\u2068', u'\u2069', u'\u200B'})
            QVERIFY2(!text.contains(QChar(mark)), qPrintable(text.left(300)));
    }
}

void MainWindowTest::hugeRankTextIsShownAbridged()
{
    const QString huge(10'000'000, QLatin1Char('7'));
    m_form->sEdit1->setWholeText(QStringLiteral("0"));
    // The text is set before the timer starts, so the time covers the click alone.
    m_form->sEdit2->setWholeText(huge);
    QElapsedTimer timer;
    timer.start();
    m_form->sButton1->click();
    // For information only: no limit is checked. qInfo() is not a warning, so it does not trip the
    // rule set in init().
    qInfo("a ten-million-character rank text is rejected in %lld ms", timer.elapsed());
    QCOMPARE(m_boxes.size(), 1u);
    // The recorded message keeps the quote in full. Shortening is left to shownText(), which by
    // default leaves the first 1,000 characters and an ellipsis.
    QCOMPARE(m_boxes.front().text, QStringLiteral("''") + huge + QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(kestrival::toolkit::shownText(m_boxes.front()),
             QStringLiteral("''\u2068") + huge.left(1000)
                 + QStringLiteral("\u2026\u2069'' is not a valid integer value."));
}

void MainWindowTest::pastedTextReachesTheRules_data()
{
    QTest::addColumn<QString>("field");
    // Six digits, one per check box from sCheckBox1 to sCheckBox6; 1 means ticked. "100101" ticks
    // the first, fourth and sixth.
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Holds LF, CR, CR LF, U+2028 and U+2029, each between two digits, so one that is dropped,
    // changed or merged shows up in the message.
    const QString lines = QStringLiteral("1\n2\r3\r\n4\u20285\u20296");
    const QString huge(10'000'000, QLatin1Char('7'));
    const QString integer = QStringLiteral("'' is not a valid integer value.");
    const QString real = QStringLiteral("' is not a valid floating point value.");
    // The ticks make the bonus step convert that field first.
    // clang-format off
    QTest::newRow("sEdit1, line breaks")    << "sEdit1" << "000000" << lines               << "''" + lines + integer;
    QTest::newRow("sEdit2, line breaks")    << "sEdit2" << "000000" << lines               << "''" + lines + integer;
    QTest::newRow("sEdit3, line breaks")    << "sEdit3" << "101110" << lines               << "'" + lines + real;
    QTest::newRow("sEdit4, line breaks")    << "sEdit4" << "100000" << lines               << "'" + lines + real;
    QTest::newRow("sEdit5, line breaks")    << "sEdit5" << "111110" << lines               << "'" + lines + real;
    QTest::newRow("sEdit6, line breaks")    << "sEdit6" << "100101" << lines               << "'" + lines + real;
    QTest::newRow("sEdit2, an override")    << "sEdit2" << "000000" << "\u202E1000"        << "''\u202E1000" + integer;
    QTest::newRow("sEdit1, 10^7 digits")    << "sEdit1" << "000000" << huge                << "''" + huge + integer;
    // The x makes sure that the text is no number. Digits alone, however many, could still be read
    // as a real number, whereas the integer rows are out of range without it.
    QTest::newRow("sEdit6, 10^7 digits")    << "sEdit6" << "100101" << huge + "x"          << "'" + huge + "x" + real;
    // clang-format on
}

// A text pasted into any field reaches the rules exactly as it was pasted.
void MainWindowTest::pastedTextReachesTheRules()
{
    QFETCH(QString, field);
    QFETCH(QString, ticks);
    QFETCH(QString, text);
    QFETCH(QString, message);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const QList<QCheckBox*> boxes{m_form->sCheckBox1, m_form->sCheckBox2, m_form->sCheckBox3,
                                  m_form->sCheckBox4, m_form->sCheckBox5, m_form->sCheckBox6};
    for (qsizetype i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(ticks[i] == QLatin1Char('1'));
    // Valid ranks, so the only thing to object to is the field under test. For the sEdit1 row this
    // matters because the promotion is converted first.
    m_form->sEdit1->setWholeText(QStringLiteral("0"));
    m_form->sEdit2->setWholeText(QStringLiteral("1000"));
    auto* edit = m_form->findChild<kestrival::skin::TsEdit*>(field);
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    // Selects what is there so that the paste replaces it. Otherwise the "0" in the field would
    // stay in front of or behind the pasted text.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // Tells a text damaged by the field apart from one damaged later, on its way through the
    // calculation into the message.
    QCOMPARE(edit->wholeText(), text);
    m_form->sButton1->click();
    QCOMPARE(m_boxes.size(), 1u);
    // The lengths come first, so a lost character is reported as two numbers and not as two texts
    // of ten million characters.
    QCOMPARE(m_boxes.front().text.size(), message.size());
    QCOMPARE(m_boxes.front().text, message);
}

void MainWindowTest::decimalSeparatorIsReadOnEveryRun_data()
{
    QTest::addColumn<QList<QByteArray>>("locales");
    QTest::addColumn<QString>("separator");
    // Any installed locale of those, whose separator is the one given.
    QTest::newRow("comma") << QList<QByteArray>{"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"} << QStringLiteral(",");
    // Two bytes in UTF-8, one character.
    QTest::newRow("Arabic separator") << QList<QByteArray>{"ps_AF.UTF-8"} << QStringLiteral("\u066B");
}

void MainWindowTest::decimalSeparatorIsReadOnEveryRun()
{
#ifdef _WIN32
    QSKIP("Windows gives the separator from the user's regional settings, which a test cannot change while it "
          "runs; tests/windows check it under Wine with a comma locale");
#endif
    QFETCH(QList<QByteArray>, locales);
    QFETCH(QString, separator);
    // A null name only asks for the current setting. It is copied into a string because later
    // calls to setlocale() may overwrite the buffer it points to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* found = nullptr;
    for (const QByteArray& name : locales) {
        // setlocale() gives null for a locale that is not installed and changes nothing. One that
        // is installed but has another separator stays set while the loop tries the next.
        if (std::setlocale(LC_NUMERIC, name.constData())
            && QString::fromUtf8(std::localeconv()->decimal_point) == separator) {
            found = name.constData();
            break;
        }
    }
    if (!found) {
        // The search may have left an unsuitable locale behind, so the old one is put back before
        // the test ends here.
        std::setlocale(LC_NUMERIC, previous.c_str());
        KESTRIVAL_QLACKING("no locale with this separator is installed (scripts/test makes one when CI=true)");
    }
    const QString percentage = QStringLiteral("1") + separator + QStringLiteral("5");
    // The percentage is converted only while its box is ticked; without this neither run would
    // look at the separator.
    m_form->sCheckBox1->setChecked(true);
    m_form->sEdit4->setWholeText(percentage);
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    // Results are kept and compared only after the old locale is back. A failing QCOMPARE leaves
    // the function at once and would hand the changed locale on to the tests that follow.
    const std::size_t boxesInTheLocale = m_boxes.size();
    const QString linesInTheLocale = m_form->sMemo1->toPlainText();
    // The "C" locale has a point as separator. The field is left alone, so the same text, such as
    // "1,5", is now no number; a separator remembered from the first run would let it pass.
    std::setlocale(LC_NUMERIC, "C");
    calculate(QStringLiteral("0"), QStringLiteral("1000"));
    std::setlocale(LC_NUMERIC, previous.c_str());
    QCOMPARE(boxesInTheLocale, 0u);
    QVERIFY(linesInTheLocale.startsWith(QStringLiteral("17 Голиафов\n")));
    // The first run added no box, so this one comes from the second.
    QCOMPARE(m_boxes.size(), 1u);
    QCOMPARE(m_boxes.front().text, QStringLiteral("'%1' is not a valid floating point value.").arg(percentage));
}

void MainWindowTest::resizingMovesOnlyTheStatusBar()
{
    // Direct children only: they are placed relative to the window, whereas the parts inside a
    // list or the status bar move along with their parent's own layout.
    const auto geometries = [this] {
        QMap<QString, QRect> all;
        for (QWidget* widget : m_form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            all.insert(widget->objectName(), widget->geometry());
        return all;
    };
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const QMap<QString, QRect> before = geometries();
    m_form->resize(900, 600);
    QMap<QString, QRect> after = geometries();
    // take() returns the bar's rectangle and removes it, which leaves the others for the
    // comparison below. The bar keeps its height of 19, moves to row 581 and spans the new width.
    QCOMPARE(after.take(QStringLiteral("sStatusBar1")), QRect(0, 600 - 19, 900, 19));
    QMap<QString, QRect> unchanged = before;
    unchanged.remove(QStringLiteral("sStatusBar1"));
    QCOMPARE(after, unchanged);
}

void MainWindowTest::textHeightIsTheWindowsMeasure()
{
    KESTRIVAL_REQUIRE_TAHOMA();
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    // 13 is also the text height that the design sizes go with, so the layout is scaled by 13/13
    // and stays as it is.
    QCOMPARE(kestrival::toolkit::textHeight(font), 13);
    QCOMPARE(m_form->size(), QSize(616, 358)); // so the window keeps its design size
}

void MainWindowTest::layoutScalesWithTheTextHeight_data()
{
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QRect>("edit");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("headingPixels");
    // sEdit1 is 224, 40, 121 x 21: its right and bottom edges are 345 and 61.
    // clang-format off
    QTest::newRow("twice the height doubles everything")   << 26 << QRect(448, 80, 242, 42)            << QSize(1232, 716) << 26;
    // The edges are scaled and rounded, and the size follows from them. 224 becomes 241.2, so 241,
    // and 345 becomes 371.5, so 372: a width of 131. Scaling the width of 121 directly would give
    // 130. Downwards, 40 and 61 become 43 and 66. The window goes from 616 by 358 to 663 by 386.
    QTest::newRow("14/13 scales the edges, not the sizes") << 14 << QRect(241, 43, 372 - 241, 66 - 43) << QSize(663, 386)  << 14;
    // clang-format on
}

void MainWindowTest::layoutScalesWithTheTextHeight()
{
    QFETCH(int, textHeight);
    QFETCH(QRect, edit);
    QFETCH(QSize, client);
    QFETCH(int, headingPixels);
    m_form->scaleForTextHeight(textHeight);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QCOMPARE(m_form->sEdit1->geometry(), edit);
    QCOMPARE(m_form->size(), client);
    QCOMPARE(m_form->sLabel1->font().pixelSize(), headingPixels);
    // bottom() is the last row inside the rectangle, one less than the height: 715 in a window 716
    // high.
    QCOMPARE(m_form->sStatusBar1->geometry().bottom(), client.height() - 1);
    QCOMPARE(m_form->sStatusBar1->width(), client.width());
}

void MainWindowTest::programIcon()
{
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    // Equal keys mean that the window uses the application's icon itself and not another one
    // loaded for it.
    QCOMPARE(m_form->windowIcon().cacheKey(), icon.cacheKey());
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.kestrival.Kestrival"));
}

void MainWindowTest::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // clang-format off
    QTest::newRow("cut at the first dot, rest lower case") << "RadaRudi.Final.EXE"            << "Radarudi";
    QTest::newRow("Windows folder dropped")                << "C:\\Games\\RadaRudi.Final.EXE" << "Radarudi";
    QTest::newRow("POSIX folder dropped")                  << "/usr/bin/kestrival"            << "kestrival";
    // Only the letters after the first are changed. A small first letter stays small, so the title
    // is not capitalised.
    QTest::newRow("first letter kept as it is")            << "kESTRIVAL"                     << "kestrival";
    // The change of case has to work beyond ASCII.
    QTest::newRow("Cyrillic lower-cased")                  << "/opt/ПИЛОТ.exe"                << QStringLiteral("Пилот");
    // The cut at the first dot comes right at the start of the file name, so the title is empty;
    // the rest of the name is not used instead.
    QTest::newRow("leading dot leaves nothing")            << "/home/u/.hidden"               << "";
    // clang-format on
}

void MainWindowTest::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(kestrival::toolkit::applicationTitle(path), title);
}

int main(int argc, char* argv[])
{
    // Comes first because widgets need an application object, and is destroyed last, after the
    // test object.
    Application application(argc, argv);
    // programIcon() looks at application-wide settings that no test makes, so they must be in
    // place before the tests start.
    application.initialize();
    MainWindowTest test;
    // Returns the number of failed tests, so the program's exit code is 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"
