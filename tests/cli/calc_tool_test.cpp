// SPDX-License-Identifier: MIT
#include "cli/calc_tool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>

using kestrival::cli::run;

namespace {

// Calls the calculator's run() inside the test process, with string streams in place of the
// standard ones, and checks exit code, output and messages for given argument lists. runTool puts
// a program name in front of the arguments and returns what the run produced in this struct. The
// tests cover the text, tab-separated and JSON forms of the lists, which of several bad texts is
// reported, and the split between exit code 1 for an unreadable value and 2 for wrong usage.
struct Outcome
{
    int exitCode;
    std::string out;
    std::string err;
};

// The list is taken by value, so adding the program name does not change the caller's row.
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
    // The gap from 0 to 1000 is 1000, and the second list opens with twice that, 2000. The empty
    // line before it ends the first list after nine rows.
    EXPECT_EQ(out.rfind("17 Голиафов\n21 Веников\n333 Пипеток\n167 Ямато\n83 Леончиков\n56 Defcom\n"
                        "33 Пираний\n22 Ностриков\n24 Бигов\n\n2000 Штройенров\n",
                        0),
              0u);
    const std::string tail = "\n125 Убер ШтройнеРов\n\n1 Альф\n0 Бетт\n0 Гамм\n0 Дельт\n";
    // Stops the test on short output: the unsigned subtraction below would wrap around and substr
    // would throw.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    int lines = 0;
    for (char c : out)
        lines += c == '\n';
    // 9, 34 and 4 rows make 47; the two more are the empty lines between the lists.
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
    // Where a row holds several bad texts, the message shows which was read first: "a" and "b"
    // report b, the promotion, and q is reported before r. A bad text in a field that is not read
    // passes unnoticed, as x does with --booster-honor alone. Rank texts are quoted twice in the
    // messages, percentages once.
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
        // Output appears exactly when the run succeeds; a rejected text must not leave part of the
        // lists behind.
        EXPECT_EQ(outcome.out.empty(), row.exitCode != 0);
    }
}

TEST(CalcTool, WrongUsageExitsWithTwo)
{
    // The rows are too few or too many values, an unknown option, an option without its value, and
    // separators that are refused: two characters, a digit, a letter, a sign and a character
    // outside ASCII. In the last row -5 is taken for an option, as no -- precedes it.
    const QStringList rows[] = {
        {"1"},
        {"1", "2", "3"},
        {"--no-such-option", "1", "2"},
        {"--booster-xp-percent"},
        {"--decimal-separator=ab", "1", "2"},
        {"--decimal-separator=5", "1", "2"},
        {"--decimal-separator=x", "1", "2"},
        {"--decimal-separator=+", "1", "2"},
        {"--decimal-separator=\u00B7", "1", "2"},
        {"-5", "2"},
    };
    for (const QStringList& arguments : rows) {
        // The rows have no names, so a failure is labelled with the arguments themselves.
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome outcome = runTool(arguments);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err.rfind("kestrival-calc: ", 0), 0u);
    }
}

TEST(CalcTool, ARepeatedOptionCountsWithItsLastValue)
{
    EXPECT_EQ(runTool({"--format=json", "--format=text", "--", "0", "1000"}).out.rfind("17 Голиафов\n", 0), 0u);
    // 1.5 is readable only if the second separator, the point, has replaced the comma; with the
    // comma in force the exit code would be 1.
    const Outcome separator = runTool(
        {"--decimal-separator=,", "--decimal-separator=.", "--booster-xp", "--booster-xp-percent=1.5", "0", "10"});
    EXPECT_EQ(separator.exitCode, 0) << separator.err;
}

TEST(CalcTool, NamesTheFixForANegativeValueWithoutDoubleDash)
{
    // The hint is expected for a decimal and a $ value, in either place. Its example stays -250
    // 1200 whatever was typed, and only the start of the message is compared.
    for (const QStringList& arguments : {QStringList{"-250", "1200"}, QStringList{"0", "-$FA"}}) {
        const Outcome outcome = runTool(arguments);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.err.rfind("kestrival-calc: a value that starts with '-' needs '--' before NOW and "
                                    "PROMOTION, as in: kestrival-calc -- -250 1200\n",
                                    0),
                  0u)
            << outcome.err;
    }
    // An unknown option is still named as one.
    EXPECT_NE(runTool({"-q", "1", "2"}).err.find("Unknown option"), std::string::npos);
}

TEST(CalcTool, PrintsTabSeparatedRows)
{
    const Outcome outcome = runTool({"--format=tsv", "--", "0", "1000"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out.rfind("ships\t17\tГолиафов\nships\t21\tВеников\n", 0), 0u);
    // The last ship row runs straight into the first mob row: the first column names the list, so
    // no empty line parts them.
    EXPECT_NE(outcome.out.find("\nships\t24\tБигов\nmobs\t2000\tШтройенров\n"), std::string::npos);
    const std::string tail = "mobs\t125\tУбер ШтройнеРов\nportals\t1\tАльф\nportals\t0\tБетт\nportals\t0\tГамм\n"
                             "portals\t0\tДельт\n";
    ASSERT_GE(outcome.out.size(), tail.size());
    EXPECT_EQ(outcome.out.substr(outcome.out.size() - tail.size()), tail);
    // One line for each of the 47 rows, against 49 in the text form with its two empty lines.
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 47);
}

TEST(CalcTool, PrintsJsonForScripts)
{
    // The gap is -2147483648 - 0, the lowest 32-bit value. Doubled for the first mob it is
    // -4294967296, which a 32-bit count could not hold.
    const Outcome outcome = runTool({"--format", "json", "--", "0", "-2147483648"});
    EXPECT_EQ(outcome.exitCode, 0);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(outcome.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << outcome.out;
    const QJsonObject lists = document.object();
    // keys() returns the names sorted, so this shows which lists exist but not their order; the
    // comparison of the raw text below shows that ships comes first.
    EXPECT_EQ(lists.keys(), (QStringList{"mobs", "portals", "ships"}));
    EXPECT_EQ(outcome.out.rfind("{\"ships\":[{\"count\":-35791394,\"name\":\"Голиафов\"}", 0), 0u) << outcome.out;
    EXPECT_EQ(lists["ships"].toArray().size(), 9);
    EXPECT_EQ(lists["portals"].toArray().size(), 4);
    const QJsonArray mobs = lists["mobs"].toArray();
    // Stops the test on a wrong size, since the checks below index into the array. With 9 ships
    // and 4 portals, 34 gives the 47 rows of the other formats.
    ASSERT_EQ(mobs.size(), 34);
    // Twice the gap, beyond 32 bits, kept exact.
    EXPECT_EQ(mobs[0]["count"].toInteger(), -4294967296LL);
    EXPECT_EQ(mobs[10]["name"].toString(), QStringLiteral("ШтройнеРов"));
}

TEST(CalcTool, FormatsKeepErrorsOnStandardError)
{
    // The message stays plain text under --format=json, and the output stays empty rather than
    // holding an empty JSON object.
    const Outcome rejected = runTool({"--format=json", "0", "x"});
    EXPECT_EQ(rejected.exitCode, 1);
    EXPECT_EQ(rejected.out, "");
    EXPECT_EQ(rejected.err, "''x'' is not a valid integer value.\n");
    // An unknown format is wrong usage, so it gives 2 although both values are readable.
    const Outcome unknown = runTool({"--format=xml", "0", "1"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err.rfind("kestrival-calc: the format must be text, tsv or json, not 'xml'\n", 0), 0u);
}
