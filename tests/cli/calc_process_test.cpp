// SPDX-License-Identifier: MIT
// The real kestrival-calc binary, started as a separate process.
#include "tests/support/lacking.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string drain(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// Runs the tool with the given arguments (raw bytes) and, when locale is set,
// LC_ALL set to it; standard output goes to the file outputPath when one is
// given. The output is small, so reading stdout before stderr cannot block
// the child.
Outcome runProcess(std::vector<std::string> arguments, const std::string& locale = {}, const char* outputPath = nullptr)
{
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        const int output = outputPath ? open(outputPath, O_WRONLY) : outPipe[1];
        dup2(output, 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        if (!locale.empty())
            setenv("LC_ALL", locale.c_str(), 1);
        std::vector<char*> argv;
        static std::string program = KESTRIVAL_CALC_PATH;
        argv.push_back(program.data());
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    Outcome outcome;
    outcome.out = drain(outPipe[0]);
    outcome.err = drain(errPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// A UTF-8 locale of this machine whose decimal separator is a comma.
std::string commaLocale()
{
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "ru_RU.utf8"}) {
        locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
        if (!locale)
            continue;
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

TEST(CalcProcess, ExitsWithZeroOneOrTwo)
{
    const Outcome ok = runProcess({"--", "0", "1000"});
    EXPECT_EQ(ok.exitCode, 0);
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

TEST(CalcProcess, AnOutputThatCannotBeWrittenExitsWithThree)
{
    const Outcome full = runProcess({"--", "0", "1000"}, {}, "/dev/full");
    EXPECT_EQ(full.exitCode, 3);
    EXPECT_EQ(full.err, "kestrival-calc: cannot write the output\n");
}

TEST(CalcProcess, TakesEveryTextExactlyAsGiven)
{
    // A byte-order mark is a character of the text like any other, so the
    // texts are rejected as the window rejects them.
    const Outcome rank = runProcess({"--", "0",
                                     "\xEF\xBB\xBF"
                                     "12"});
    EXPECT_EQ(rank.exitCode, 1);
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
    const Outcome outcome = runProcess({"0", "\xC3\x28"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.err.find("UTF-8"), std::string::npos);
}

TEST(CalcProcess, QuotesNonAsciiTextsInUtf8)
{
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
    if (locale.empty())
        KESTRIVAL_GLACKING("no UTF-8 locale with a comma separator is installed (scripts/test makes one when CI=true)");
    const std::vector<std::string> booster = {"--booster-xp", "--booster-xp-percent=1,5", "0", "10"};
    EXPECT_EQ(runProcess(booster, locale).exitCode, 0);
    EXPECT_EQ(runProcess({"--booster-xp", "--booster-xp-percent=1.5", "0", "10"}, locale).exitCode, 1);
    EXPECT_EQ(runProcess(booster, "C").exitCode, 1);
    EXPECT_EQ(
        runProcess({"--decimal-separator=.", "--booster-xp", "--booster-xp-percent=1.5", "0", "10"}, locale).exitCode,
        0);
}
