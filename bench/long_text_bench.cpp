// SPDX-License-Identifier: MIT
// A long text pasted into the first rank field, and what the window does
// with it: how long the paste takes until the window is painted again, how
// long a key, cursor moves and a change of focus take afterwards, the
// peak memory above the idle window, and the processor time that the window
// uses while it waits with the cursor blinking in that field. Each case runs
// in a process of its own, so that its memory peak is its own.
#include "skin/skinned_controls.h"
#include "toolkit/application.h"
#include "ui/Unit2.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

int run(const Case& which, int argc, char* argv[])
{
    kestrival::toolkit::Application application(argc, argv);
    application.initialize();
    kestrival::ui::TForm2 form(nullptr, QStringLiteral("/nonexistent/kestrival/skins"));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QGuiApplication::clipboard()->setText(QString(which.size, which.character));
    form.sEdit1->setFocus();
    QTest::qWait(50);
    const double idle = peakMiB();

    // The time of one step, until the window has painted its result.
    QElapsedTimer timer;
    const auto time = [&](const std::function<void()>& step) {
        timer.start();
        step();
        QCoreApplication::processEvents();
        form.repaint();
        return double(timer.nsecsElapsed()) / 1e6;
    };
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
    if (form.sEdit1->text().size() != which.size + 1)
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
    for (const Case& which : cases) {
        const pid_t child = fork();
        if (child == 0)
            _exit(run(which, argc, argv));
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s: the case failed\n", which.name);
            failed = 1;
        }
    }
    return failed;
}
