// SPDX-License-Identifier: MIT
// The real kestrival-calc binary, started as a separate process.
#include "tests/support/lacking.h"

#include "kestrival_test_paths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Starts the calculator in a child process, with its output streams led to pipes, a file or
// nothing, and checks the exit status, the ending signal and the bytes that come back. The tests
// call runProcess, which forks, sets up the child's descriptors and locale, executes the tool,
// then drains the pipes and waits; the result travels back in this struct. commaLocale finds a
// locale for the separator test, which has nothing to check where none is installed. Exit status 1
// stands for a text that is not a number, 2 for wrong usage and 3 for output that cannot be
// written.
struct Outcome
{
    // Stays -1 when a signal ended the tool and when the pipes could not be made; signal tells the
    // two apart, as it is 0 in the second case.
    int exitCode = -1;
    int signal = 0; // the signal that ended the tool, if one did
    std::string out;
    std::string err;
};

// Takes over the descriptor: reads it to the end, then closes it. A pipe ends only when no process
// holds its write end any more, so the caller must close its own copy first.
std::string drain(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    // One read may return only part of what was written, so pieces are appended by the count
    // returned; 0 (the end) and -1 (an error) both leave the loop.
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// Where the tool's standard output goes.
enum class Output {
    Pipe, // a pipe that the test reads
    File, // the file outputPath
    Closed, // nowhere: the descriptor is closed
    ClosedPipe, // a pipe whose reader has gone, as after "| head -c1"
};

// Runs the tool with the given arguments (raw bytes) and, when locale is set,
// LC_ALL set to it, with SIGPIPE as a shell leaves it; outputPath names the
// file of Output::File. argv[0] is the path
// of the tool unless program0 gives another. The output is small, so
// reading stdout before stderr cannot block the child.
Outcome runProcess(std::vector<std::string> arguments, const std::string& locale = {}, const char* outputPath = nullptr,
                   Output output = Output::Pipe, std::string program0 = KESTRIVAL_CALC_PATH)
{
    int outPipe[2];
    int errPipe[2];
    // Nothing is started without both pipes. The default Outcome, exit code -1 with signal 0,
    // meets no expectation below, so it cannot pass for a result.
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return {};
    // The read end has to go before the fork. Otherwise the child would inherit a copy, and the
    // tool's writes could still find a reader instead of raising SIGPIPE.
    if (output == Output::ClosedPipe)
        close(outPipe[0]);
    const pid_t child = fork();
    if (child == 0) {
        // An ignored signal stays ignored across execv. Under a test runner that ignores SIGPIPE,
        // the tool would see a failed write instead of being ended, and the closed-pipe rows would
        // miss their signal.
        signal(SIGPIPE, SIG_DFL);
        if (output == Output::File)
            dup2(open(outputPath, O_WRONLY), 1);
        else if (output == Output::Closed)
            close(1);
        else
            dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        if (output != Output::ClosedPipe)
            close(outPipe[0]);
        close(outPipe[1]);
        close(errPipe[0]);
        // Set after the fork, so the test process keeps its own environment. LC_ALL takes
        // precedence over LANG and the other LC_ variables the child inherits.
        if (!locale.empty())
            setenv("LC_ALL", locale.c_str(), 1);
        std::vector<char*> argv;
        // The file executed is fixed; program0 changes only what the tool sees as argv[0]. That is
        // how a row can name a path that does not exist and still start the tool.
        static const std::string program = KESTRIVAL_CALC_PATH;
        argv.push_back(program0.data());
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        // execv finds the end of the list by this null pointer. The other entries point into
        // program0 and arguments, which must stay unchanged until the call.
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the buffered output
        // copied from the test process, which exit() would run and write a second time; the test
        // then sees exit code 127.
        _exit(127);
    }
    // While the parent holds these write ends, the pipes never end and drain would wait forever.
    close(outPipe[1]);
    close(errPipe[1]);
    Outcome outcome;
    if (output != Output::ClosedPipe)
        outcome.out = drain(outPipe[0]);
    outcome.err = drain(errPipe[0]);
    int status = 0;
    // Waiting comes after the draining: a child stuck on a full pipe would never end if nobody
    // read from it.
    waitpid(child, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

// A UTF-8 locale of this machine whose decimal separator is a comma.
std::string commaLocale()
{
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "ru_RU.utf8"}) {
        locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
        if (!locale)
            continue;
        // localeconv() describes the current locale, so the candidate is made current for this
        // thread just for the look. The previous one is put back before freelocale, because a
        // locale in use must not be freed.
        locale_t previous = uselocale(locale);
        const bool comma = std::strcmp(localeconv()->decimal_point, ",") == 0;
        uselocale(previous);
        freelocale(locale);
        if (comma)
            return name;
    }
    return {};
}

} // namespace

TEST(CalcProcess, CountsGoToStandardOutputAndErrorsToStandardError)
{
    const Outcome ok = runProcess({"--", "0", "1000"});
    EXPECT_EQ(ok.exitCode, 0);
    // rfind with position 0 tries only the start of the text, so a result of 0 means that the
    // output begins with this line.
    EXPECT_EQ(ok.out.rfind("17 Голиафов\n", 0), 0u);
    EXPECT_EQ(ok.err, "");

    const Outcome rejected = runProcess({"0", "1e3"});
    EXPECT_EQ(rejected.exitCode, 1);
    EXPECT_EQ(rejected.out, "");
    EXPECT_EQ(rejected.err, "''1e3'' is not a valid integer value.\n");

    const Outcome unknown = runProcess({"--frobnicate", "0", "1"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("frobnicate"), std::string::npos);
    EXPECT_EQ(unknown.out, "");
}

// Every way the tool ends, in one table: what the help, the man page and
// the README say of it.
TEST(CalcProcess, EveryWayItEndsHasItsExitStatus)
{
    const std::vector<std::string> counts = {"--", "0", "1000"};
    struct Row
    {
        const char* name;
        std::vector<std::string> arguments;
        Output output;
        int exitCode; // -1: ended by the signal
        int signal;
        // An empty string demands silence on standard error; null accepts any message that starts
        // with the tool's name.
        const char* err;
        std::string program0 = KESTRIVAL_CALC_PATH;
    };
    const char* cannotWrite = "kestrival-calc: cannot write the output\n";
    // clang-format off
    const Row rows[] = {
        {"counts",                          counts,          Output::Pipe,       0,  0,       ""},
        {"a text that is not a number",     {"0", "1e3"},    Output::Pipe,       1,  0,       "''1e3'' is not a valid integer value.\n"},
        {"a letter as decimal separator",   {"--decimal-separator=x", "0", "1"}, Output::Pipe, 2, 0, nullptr},
        {"counts to a full disk",           counts,          Output::File,       3,  0,       cannotWrite},
        {"--help to a full disk",           {"--help"},      Output::File,       3,  0,       cannotWrite},
        {"--version to a full disk",        {"--version"},   Output::File,       3,  0,       cannotWrite},
        {"counts, standard output closed",  counts,          Output::Closed,     3,  0,       cannotWrite},
        {"--help, standard output closed",  {"--help"},      Output::Closed,     3,  0,       cannotWrite},
        {"counts into a closed pipe",       counts,          Output::ClosedPipe, -1, SIGPIPE, ""},
        {"--version into a closed pipe",    {"--version"},   Output::ClosedPipe, -1, SIGPIPE, ""},
        {"--help from a path not UTF-8",    {"--help"},      Output::Pipe,       0,  0,       "", "/nonexistent/\xFF\xFEkestrival-calc"},
        {"counts from a path not UTF-8",    counts,          Output::Pipe,       0,  0,       "", "\xC3\x28"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Writes to /dev/full fail as on a disk with no space left, so the test needs no full disk
        // of its own.
        const char* file = row.output == Output::File ? "/dev/full" : nullptr;
        const Outcome outcome = runProcess(row.arguments, {}, file, row.output, row.program0);
        EXPECT_EQ(outcome.exitCode, row.exitCode);
        EXPECT_EQ(outcome.signal, row.signal);
        if (row.err)
            EXPECT_EQ(outcome.err, row.err);
        else
            EXPECT_EQ(outcome.err.rfind("kestrival-calc: ", 0), 0u) << outcome.err;
    }
}

TEST(CalcProcess, TakesEveryTextExactlyAsGiven)
{
    // A byte-order mark is a character of the text like any other, so the
    // texts are rejected as the window rejects them.
    const Outcome rank = runProcess({"--", "0",
                                     "\xEF\xBB\xBF"
                                     "12"});
    EXPECT_EQ(rank.exitCode, 1);
    // The literal is split because a hex escape swallows all hex digits after it: "\xBF12" would
    // be a single escape, too large for a char.
    EXPECT_EQ(rank.err,
              "''\xEF\xBB\xBF"
              "12'' is not a valid integer value.\n");
    const Outcome now = runProcess({"--",
                                    "\xEF\xBB\xBF"
                                    "0",
                                    "12"});
    EXPECT_EQ(now.exitCode, 1);
    const Outcome percent = runProcess({"--booster-xp",
                                        "--booster-xp-percent=\xEF\xBB\xBF"
                                        "5",
                                        "0", "12"});
    EXPECT_EQ(percent.exitCode, 1);
    EXPECT_EQ(percent.err,
              "'\xEF\xBB\xBF"
              "5' is not a valid floating point value.\n");
}

TEST(CalcProcess, RejectsArgumentsThatAreNotUtf8)
{
    // C3 announces a character of two bytes, but 28 is "(", which cannot be the second. The status
    // is 2, where valid UTF-8 that is no number gives 1.
    const Outcome outcome = runProcess({"0", "\xC3\x28"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.err.find("UTF-8"), std::string::npos);
}

TEST(CalcProcess, QuotesNonAsciiTextsInUtf8)
{
    // A character of two bytes and one of four, which UTF-16 holds as a surrogate pair; both must
    // come back byte for byte.
    const Outcome outcome = runProcess({"0", "\xD0\xA0\xF0\x9F\x9A\x80"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "''\xD0\xA0\xF0\x9F\x9A\x80'' is not a valid integer value.\n");
}

TEST(CalcProcess, HelpAndVersionFollowTheUsualConventions)
{
    const Outcome help = runProcess({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: kestrival-calc [OPTIONS] [--] NOW PROMOTION\n", 0), 0u) << help.out;
    for (const char* option : {"--booster-xp", "--booster-xp-percent <TEXT>", "--booster-honor",
                               "--booster-honor-percent <TEXT>", "--design-honor", "--design-xp", "--dossier-xp",
                               "--dossier-xp-percent <TEXT>", "--dossier-honor", "--dossier-honor-percent <TEXT>",
                               "--decimal-separator <C>", "--format <FORMAT>", "--version", "--help", "--help-all"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    const Outcome helpAll = runProcess({"--help-all"});
    EXPECT_EQ(helpAll.exitCode, 0);
    EXPECT_EQ(helpAll.out, help.out);

    const Outcome version = runProcess({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "kestrival-calc " KESTRIVAL_VERSION "\n");
}

TEST(CalcProcess, ReadsTheDecimalSeparatorFromTheLocale)
{
    const std::string locale = commaLocale();
    // With an empty name runProcess would leave LC_ALL alone, and the checks below would depend on
    // the caller's environment.
    if (locale.empty())
        KESTRIVAL_GLACKING("no UTF-8 locale with a comma separator is installed (scripts/test makes one when CI=true)");
    const std::vector<std::string> booster = {"--booster-xp", "--booster-xp-percent=1,5", "0", "10"};
    // The same option is tried four ways: the comma locale takes 1,5 and refuses 1.5, the C locale
    // refuses 1,5, and --decimal-separator=. overrules the comma locale, so that 1.5 is taken.
    EXPECT_EQ(runProcess(booster, locale).exitCode, 0);
    EXPECT_EQ(runProcess({"--booster-xp", "--booster-xp-percent=1.5", "0", "10"}, locale).exitCode, 1);
    EXPECT_EQ(runProcess(booster, "C").exitCode, 1);
    EXPECT_EQ(
        runProcess({"--decimal-separator=.", "--booster-xp", "--booster-xp-percent=1.5", "0", "10"}, locale).exitCode,
        0);
}

// A separator of two bytes in UTF-8: "٫" in ps_AF, taken as one character.
TEST(CalcProcess, TakesASeparatorOutsideAscii)
{
    const char* const locale = "ps_AF.UTF-8";
    locale_t installed = newlocale(LC_ALL_MASK, locale, nullptr);
    if (!installed)
        KESTRIVAL_GLACKING("the locale ps_AF.UTF-8 is not installed (scripts/test makes it when CI=true)");
    freelocale(installed);
    const Outcome arabic = runProcess({"--booster-xp", "--booster-xp-percent", "1\u066B5", "--", "0", "1000"}, locale);
    EXPECT_EQ(arabic.exitCode, 0) << arabic.err;
    EXPECT_EQ(arabic.out.rfind("17 Голиафов\n", 0), 0u);
    // The locale's separator replaces the point and is not accepted beside it.
    const Outcome point = runProcess({"--booster-xp", "--booster-xp-percent", "1.5", "--", "0", "1000"}, locale);
    EXPECT_EQ(point.exitCode, 1);
    EXPECT_EQ(point.err, "'1.5' is not a valid floating point value.\n");
}
