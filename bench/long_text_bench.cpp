// SPDX-License-Identifier: MIT
// A long text pasted into the first rank field, and what the window does
// with it: how long the paste takes until the window is painted again, how
// long a key, cursor moves and a change of focus take afterwards, the
// peak memory above the idle window, and the processor time that the window
// uses while it waits with the cursor blinking in that field. Then, on the
// longest texts, every kind of single step a user or assistive technology
// takes: each key, click and accessible call, one after the other. Each case
// runs in a process of its own, so that its memory peak is its own.
#include "skin/skinned_controls.h"
#include "toolkit/application.h"
#include "ui/Unit2.h"

#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Case
{
    const char* name;
    qsizetype size;
    QChar character;
};

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

using kestrival::ui::TForm2;

// The time of one step in milliseconds, until the window has painted its
// result.
double timed(TForm2& form, const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::processEvents();
    form.repaint();
    return double(timer.nsecsElapsed()) / 1e6;
}

int run(const Case& which, TForm2& form)
{
    const double idle = peakMiB();
    const auto time = [&form](const std::function<void()>& step) { return timed(form, step); };
    const double paste = time([&] { QTest::keyClick(form.sEdit1, Qt::Key_V, Qt::ControlModifier); });
    const double otherField = time([&] {
        form.sEdit2->setFocus();
        QTest::keyClick(form.sEdit2, Qt::Key_5);
    });
    const double focus = time([&] { form.sEdit1->setFocus(); });
    const double end = time([&] { QTest::keyClick(form.sEdit1, Qt::Key_End); });
    const double key = time([&] { QTest::keyClick(form.sEdit1, Qt::Key_4); });
    const double home = time([&] { QTest::keyClick(form.sEdit1, Qt::Key_Home); });
    const double right = time([&] { QTest::keyClick(form.sEdit1, Qt::Key_Right); });
    // Over the whole number to its start, from its end.
    QTest::keyClick(form.sEdit1, Qt::Key_End);
    const double wordLeft = time([&] { QTest::keyClick(form.sEdit1, Qt::Key_Left, Qt::ControlModifier); });
    if (form.sEdit1->wholeSize() != which.size + 1)
        return 1;

    // The cursor blinks in the field while the window waits.
    const double before = cpuSeconds();
    QEventLoop waiting;
    QTimer::singleShot(3000, &waiting, &QEventLoop::quit);
    waiting.exec();
    const double idleCpu = (cpuSeconds() - before) / 3.0 * 1000.0;

    std::printf("%-22s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %10.1f %11.1f\n", which.name, paste, otherField,
                focus, end, key, home, right, wordLeft, peakMiB() - idle, idleCpu);
    std::fflush(stdout);
    return 0;
}

// Every kind of single step on the field, one after the other from the
// paste, each timed until the window has painted its result; the steps that
// change the text come last, and undo brings it back.
int runSteps(const Case& which, TForm2& form)
{
    kestrival::skin::TsEdit* edit = form.sEdit1;
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();

    const auto key = [edit](QKeySequence::StandardKey standard) {
        return [edit, standard] {
            const QKeyCombination combination = QKeySequence::keyBindings(standard).constFirst()[0];
            QTest::keyClick(edit, combination.key(), combination.keyboardModifiers());
        };
    };
    const auto plain = [edit](Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) {
        return [edit, pressed, modifiers] { QTest::keyClick(edit, pressed, modifiers); };
    };
    const QPoint middle(edit->width() / 2, edit->height() / 2);
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(edit);
    QAccessibleTextInterface* text = view->textInterface();
    QAccessibleEditableTextInterface* editable = view->editableTextInterface();
    const int half = int(which.size / 2);
    // What a screen reader asks for: the unit at an offset.
    const auto unitAt = [text](int offset, QAccessible::TextBoundaryType boundary) {
        return [text, offset, boundary] {
            int start = 0;
            int end = 0;
            (void)text->textAtOffset(offset, boundary, &start, &end);
        };
    };
    const struct
    {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {"Home", plain(Qt::Key_Home)},
        {"Right", plain(Qt::Key_Right)},
        {"Left", plain(Qt::Key_Left)},
        {"End", plain(Qt::Key_End)},
        {"Ctrl+Left over it all", key(QKeySequence::MoveToPreviousWord)},
        {"Ctrl+Right over it all", key(QKeySequence::MoveToNextWord)},
        {"Shift+Home", plain(Qt::Key_Home, Qt::ShiftModifier)},
        {"Ctrl+C, all selected", key(QKeySequence::Copy)},
        {"Right, all selected", plain(Qt::Key_Right)},
        {"Ctrl+Shift+Left", key(QKeySequence::SelectPreviousWord)},
        {"Shift+End", plain(Qt::Key_End, Qt::ShiftModifier)},
        {"Ctrl+A", key(QKeySequence::SelectAll)},
        {"click", [&] { QTest::mouseClick(edit, Qt::LeftButton, {}, middle); }},
        {"double click", [&] { QTest::mouseDClick(edit, Qt::LeftButton, {}, middle); }},
        {"triple click", [&] { QTest::mouseClick(edit, Qt::LeftButton, {}, middle); }},
        {"drag the mouse", [&] { QTest::mouseMove(edit, QPoint(2, middle.y())); }},
        {"accessible character count", [&] { (void)text->characterCount(); }},
        {"accessible cursor and selection",
         [&] {
             int start = 0;
             int end = 0;
             (void)text->cursorPosition();
             text->selection(0, &start, &end);
         }},
        {"accessible text at the cursor", unitAt(half, QAccessible::CharBoundary)},
        {"accessible word in the middle", unitAt(half, QAccessible::WordBoundary)},
        {"accessible sentence in the middle", unitAt(half, QAccessible::SentenceBoundary)},
        {"accessible line in the middle", unitAt(half, QAccessible::LineBoundary)},
        {"accessible paragraph in the middle", unitAt(half, QAccessible::ParagraphBoundary)},
        {"accessible word at the end (-1)", unitAt(-1, QAccessible::WordBoundary)},
        {"accessible text, all of it", [&] { (void)text->text(0, text->characterCount()); }},
        {"accessible value", [&] { (void)view->text(QAccessible::Value); }},
        {"accessible cursor to the middle", [&] { text->setCursorPosition(half); }},
        {"accessible selection at the start", [&] { text->setSelection(0, 0, 10); }},
        {"a key over a selection", plain(Qt::Key_5)},
        {"Ctrl+Z", key(QKeySequence::Undo)},
        {"Ctrl+Shift+Z", key(QKeySequence::Redo)},
        {"Ctrl+Z again", key(QKeySequence::Undo)},
        {"End, then a key",
         [&] {
             QTest::keyClick(edit, Qt::Key_End);
             QTest::keyClick(edit, Qt::Key_4);
         }},
        {"Backspace", plain(Qt::Key_Backspace)},
        {"Home, then Delete",
         [&] {
             QTest::keyClick(edit, Qt::Key_Home);
             QTest::keyClick(edit, Qt::Key_Delete);
         }},
        {"Ctrl+V of a number",
         [&] {
             QGuiApplication::clipboard()->setText(QStringLiteral("12"));
             QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
         }},
        {"accessible insert in the middle", [&] { editable->insertText(half, QStringLiteral("5")); }},
        {"accessible delete in the middle", [&] { editable->deleteText(half, half + 1); }},
        {"Ctrl+Delete over it all",
         [&] {
             QTest::keyClick(edit, Qt::Key_Home);
             key(QKeySequence::DeleteEndOfWord)();
         }},
        {"Ctrl+Z, it all back", key(QKeySequence::Undo)},
        {"Ctrl+Backspace over it all",
         [&] {
             QTest::keyClick(edit, Qt::Key_End);
             key(QKeySequence::DeleteStartOfWord)();
         }},
    };
    double slowest = 0;
    for (const auto& [name, step] : steps) {
        const double ms = timed(form, step);
        slowest = std::max(slowest, ms);
        std::printf("%-22s %-34s %9.1f\n", which.name, name, ms);
    }
    std::printf("%-22s %-34s %9.1f\n", which.name, "the slowest step", slowest);
    std::fflush(stdout);
    return 0;
}

// The window, with the case's text on the clipboard and the focus in the
// first rank field, for the body to measure.
int inWindow(const Case& which, int (*body)(const Case&, TForm2&), int argc, char* argv[])
{
    kestrival::toolkit::Application application(argc, argv);
    application.initialize();
    TForm2 form(nullptr, QStringLiteral("/nonexistent/kestrival/skins"));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QGuiApplication::clipboard()->setText(QString(which.size, which.character));
    form.sEdit1->setFocus();
    QTest::qWait(50);
    return body(which, form);
}

// Runs one case in a process of its own; whether it failed.
bool failsApart(const Case& which, int (*body)(const Case&, TForm2&), int argc, char* argv[])
{
    const pid_t child = fork();
    if (child == 0)
        _exit(inWindow(which, body, argc, argv));
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: the case failed\n", which.name);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    const Case cases[] = {
        {"10^3 digits", 1'000, QLatin1Char('7')},
        {"10^6 digits", 1'000'000, QLatin1Char('7')},
        {"10^7 digits", 10'000'000, QLatin1Char('7')},
        {"10^7 Cyrillic letters", 10'000'000, QChar(0x0416)},
    };
    std::printf("%-22s %9s %9s %9s %9s %9s %9s %9s %9s %10s %11s\n", "pasted into sEdit1", "paste", "other", "focus",
                "End", "key", "Home", "Right", "Ctrl+Left", "peak+MiB", "idle ms/s");
    std::printf("%-22s %9s %9s %9s %9s %9s %9s %9s %9s\n", "", "ms", "field ms", "ms", "ms", "ms", "ms", "ms", "ms");
    std::fflush(stdout);
    int failed = 0;
    for (const Case& which : cases)
        failed |= int(failsApart(which, run, argc, argv));
    std::printf("\n%-22s %-34s %9s\n", "pasted into sEdit1", "then, one step", "ms");
    std::fflush(stdout);
    for (const Case& which : cases) {
        if (which.size >= 10'000'000)
            failed |= int(failsApart(which, runSteps, argc, argv));
    }
    return failed;
}
