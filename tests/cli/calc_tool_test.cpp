// SPDX-License-Identifier: MIT
#include "cli/calc_tool.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using kestrival::cli::run;

namespace {

struct Outcome
{
    int exitCode;
    std::string out;
    std::string err;
};

Outcome runTool(QStringList arguments)
{
    arguments.prepend(QStringLiteral("kestrival-calc"));
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = run(arguments, out, err);
    return {exitCode, out.str(), err.str()};
}

} // namespace

TEST(CalcTool, PrintsTheThreeListsSeparatedByEmptyLines)
{
    const Outcome outcome = runTool({QStringLiteral("--"), QStringLiteral("0"), QStringLiteral("1000")});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "");
    const std::string& out = outcome.out;
    EXPECT_EQ(out.rfind("17 Голиафов\n21 Веников\n333 Пипеток\n167 Ямато\n83 Леончиков\n56 Defcom\n"
                        "33 Пираний\n22 Ностриков\n24 Бигов\n\n2000 Штройенров\n",
                        0),
              0u);
    const std::string tail = "\n125 Убер ШтройнеРов\n\n1 Альф\n0 Бетт\n0 Гамм\n0 Дельт\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    int lines = 0;
    for (char c : out)
        lines += c == '\n';
    EXPECT_EQ(lines, 47 + 2);
}

TEST(CalcTool, TakesTheBonusOptionsAndTheRankTextsAsTyped)
{
    struct Row
    {
        const char* name;
        QStringList arguments;
        int exitCode;
        std::string err;
    };
    const Row rows[] = {
        {"a negative text after --", {"--", "-5", "$FA"}, 0, ""},
        {"leading blanks are part of the text", {"  7", "9"}, 0, ""},
        {"a trailing blank is not", {"7", "9 "}, 1, "''9 '' is not a valid integer value.\n"},
        {"the promotion text is reported first", {"a", "b"}, 1, "''b'' is not a valid integer value.\n"},
        {"booster percentage is read",
         {"--booster-xp", "--booster-xp-percent=x", "1", "2"},
         1,
         "'x' is not a valid floating point value.\n"},
        {"booster honour alone reads nothing", {"--booster-honor", "--booster-honor-percent=x", "1", "2"}, 0, ""},
        {"dossier fields in order",
         {"--booster-xp", "--dossier-xp-percent", "a", "--dossier-honor-percent=b", "1", "2"},
         1,
         "'a' is not a valid floating point value.\n"},
        {"design boxes change which fields are read",
         {"--booster-xp", "--design-xp", "--design-honor", "--dossier-xp", "--dossier-xp-percent=q",
          "--booster-xp-percent=r", "1", "2"},
         1,
         "'q' is not a valid floating point value.\n"},
        {"every box ticked, honour booster read",
         {"--booster-xp", "--booster-honor", "--design-honor", "--design-xp", "--dossier-xp", "--dossier-honor",
          "--booster-honor-percent=h", "1", "2"},
         1,
         "'h' is not a valid floating point value.\n"},
        {"comma separator accepts 1,5",
         {"--decimal-separator=,", "--booster-xp", "--booster-xp-percent=1,5", "1", "2"},
         0,
         ""},
        {"comma separator rejects 1.5",
         {"--decimal-separator=,", "--booster-xp", "--booster-xp-percent=1.5", "1", "2"},
         1,
         "'1.5' is not a valid floating point value.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = runTool(row.arguments);
        EXPECT_EQ(outcome.exitCode, row.exitCode);
        EXPECT_EQ(outcome.err, row.err);
        EXPECT_EQ(outcome.out.empty(), row.exitCode != 0);
    }
}

TEST(CalcTool, WrongUsageExitsWithTwo)
{
    const QStringList rows[] = {
        {"1"},
        {"1", "2", "3"},
        {"--no-such-option", "1", "2"},
        {"--booster-xp-percent"},
        {"--decimal-separator=ab", "1", "2"},
        {"--decimal-separator=5", "1", "2"},
        {"-5", "2"},
    };
    for (const QStringList& arguments : rows) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome outcome = runTool(arguments);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err.rfind("kestrival-calc: ", 0), 0u);
    }
}
