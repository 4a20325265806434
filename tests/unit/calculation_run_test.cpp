// SPDX-License-Identifier: MIT
#include "calc/calculation_run.h"
#include "calc/target_catalogue.h"
#include "numbers/number_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace kestrival::calc;
using kestrival::numbers::EConvertError;
using kestrival::numbers::toUtf8;

namespace {

// Checks the catalogue of targets and the counts worked out from it, from the two rank texts to
// the finished lines. The helpers build an input, run calculate and flatten the three result lists
// back into catalogue order, so that a test can pick a target by its row number. The catalogue
// tests pin the rows, and the calculation tests rely on those positions when they name a row or
// pair a line with a display name. Failures of a run are compared by the message of the exception.
// The tests share no changing state and can run in any order.
CalculationInput ranks(std::u16string now, std::u16string promotion)
{
    CalculationInput input;
    input.now = std::move(now);
    input.promotion = std::move(promotion);
    return input;
}

std::vector<std::u16string> linesOf(const CalculationResult& result, ResultList list)
{
    std::vector<std::u16string> lines;
    lines.reserve(result.lineCount(list));
    // Each line is built as a string of its own, so the list stays valid when the result was a
    // temporary, as in allLines(calculate(...)).
    for (std::size_t i = 0; i < result.lineCount(list); ++i)
        lines.emplace_back(result.line(list, i));
    return lines;
}

// All 47 lines in catalogue order.
std::vector<std::u16string> allLines(const CalculationResult& result)
{
    std::vector<std::u16string> lines;
    // Joining the lists gives catalogue order only because the catalogue keeps each list in one
    // block, in this same order: ships from index 0, mobs from 9, portals from 43. A test below
    // holds it to that.
    for (ResultList list : {ResultList::Ships, ResultList::Mobs, ResultList::Portals}) {
        const std::vector<std::u16string> more = linesOf(result, list);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

// The count text of catalogue row `row` (1-based) for a run from now to promotion.
std::string countText(const std::u16string& now, const std::u16string& promotion, int row)
{
    // A row outside 1 to 47 makes at() throw, 0 included, since -1 turns into a huge index.
    const std::u16string line = allLines(calculate(ranks(now, promotion))).at(row - 1);
    // A line is the count followed by the display name, which starts with a blank. The first blank
    // therefore ends the count even where the name has a second one: "125 Босс Дев" gives "125".
    return toUtf8(line.substr(0, line.find(u' ')));
}

// Only EConvertError is turned into text; an exception of another type leaves the helper and fails
// the test.
std::u16string errorOf(const CalculationInput& input)
{
    try {
        calculate(input);
    } catch (const EConvertError& error) {
        return error.message();
    }
    // Empty means that calculate went through, which matches none of the messages expected below.
    return {};
}

} // namespace

// The rows are written out a second time here, so a change to the catalogue has to be made in both
// places. Order counts as well, since the other tests address targets by position.
TEST(TargetCatalogue, HoldsTheTargetsOfTheRankTable)
{
    struct Row // NOLINT(clang-analyzer-optin.performance.Padding): fields in the order of the table
    {
        ResultList list;
        std::u16string_view name;
        float rankPoints;
    };
    // The table of targets, copied row by row from the game's rank table.
    const Row expected[] = {
        {ResultList::Ships, u" Голиафов", 60},
        {ResultList::Ships, u" Веников", 48},
        {ResultList::Ships, u" Пипеток", 3},
        {ResultList::Ships, u" Ямато", 6},
        {ResultList::Ships, u" Леончиков", 12},
        {ResultList::Ships, u" Defcom", 18},
        {ResultList::Ships, u" Пираний", 30},
        {ResultList::Ships, u" Ностриков", 46},
        {ResultList::Ships, u" Бигов", 42},
        {ResultList::Mobs, u" Штройенров", 0.5},
        {ResultList::Mobs, u" Лордакий", 0.5},
        {ResultList::Mobs, u" Дев", 2},
        {ResultList::Mobs, u" Мордонов", 1},
        {ResultList::Mobs, u" Зибов", 2.5},
        {ResultList::Mobs, u" Саймонов", 1},
        {ResultList::Mobs, u" Зибелониток", 1.5},
        {ResultList::Mobs, u" Пелей", 3},
        {ResultList::Mobs, u" Кристталинок", 1.5},
        {ResultList::Mobs, u" Крисов", 4},
        {ResultList::Mobs, u" ШтройнеРов", 1},
        {ResultList::Mobs, u" Протегов", 1.5},
        {ResultList::Mobs, u" Босс Штройенров", 2},
        {ResultList::Mobs, u" Босс Лордакий", 2},
        {ResultList::Mobs, u" Босс Дев", 8},
        {ResultList::Mobs, u" Босс Мордонов", 4},
        {ResultList::Mobs, u" Босс Зибов", 10},
        {ResultList::Mobs, u" Босс Саймонов", 4},
        {ResultList::Mobs, u" Босс Зибелониток", 6},
        {ResultList::Mobs, u" Босс Пелей", 12},
        {ResultList::Mobs, u" Босс Кристталинок", 6},
        {ResultList::Mobs, u" Босс Крисов", 16},
        {ResultList::Mobs, u" Босс ШтройнеРов", 4},
        {ResultList::Mobs, u" Убер Штройенров", 4},
        {ResultList::Mobs, u" Убер Лордакий", 4},
        {ResultList::Mobs, u" Убер Дев", 16},
        {ResultList::Mobs, u" Убер Мордонов", 8},
        {ResultList::Mobs, u" Убер Зибов", 20},
        {ResultList::Mobs, u" Убер Саймонов", 8},
        {ResultList::Mobs, u" Убер Зибелониток", 12},
        {ResultList::Mobs, u" Убер Пелей", 24},
        {ResultList::Mobs, u" Убер Кристталинок", 12},
        {ResultList::Mobs, u" Убер Крисов", 32},
        {ResultList::Mobs, u" Убер ШтройнеРов", 8},
        {ResultList::Portals, u" Альф", 1787},
        {ResultList::Portals, u" Бетт", 2975},
        {ResultList::Portals, u" Гамм", 4163},
        {ResultList::Portals, u" Дельт", 3725},
    };
    // The loop indexes both tables with one i, so a difference in size has to end the test before
    // it.
    ASSERT_EQ(kTargetCatalogue.size(), std::size(expected));
    for (std::size_t i = 0; i < kTargetCatalogue.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(kTargetCatalogue[i].list, expected[i].list);
        EXPECT_EQ(kTargetCatalogue[i].displayName, expected[i].name);
        // Comparing floats exactly is fine here: all the points are whole numbers or halves, which
        // a float holds without rounding.
        EXPECT_EQ(kTargetCatalogue[i].rankPoints, expected[i].rankPoints);
    }
}

TEST(TargetCatalogue, HoldsNineShipsThenThirtyFourMobsThenFourPortals)
{
    ASSERT_EQ(kTargetCatalogue.size(), 47u);
    for (std::size_t i = 0; i < kTargetCatalogue.size(); ++i) {
        // Indexes 0 to 8 are ships, 9 to 42 are mobs and 43 to 46 are portals, which makes 9, 34
        // and 4 rows.
        const ResultList expected = i < 9 ? ResultList::Ships : i < 43 ? ResultList::Mobs : ResultList::Portals;
        EXPECT_EQ(kTargetCatalogue[i].list, expected) << "row " << i + 1;
    }
}

TEST(TargetCatalogue, NamesAreOneBlankThenCyrillicWordsExceptDefcom)
{
    std::set<std::u16string_view> seen;
    for (const TargetRow& row : kTargetCatalogue) {
        const std::u16string_view name = row.displayName;
        SCOPED_TRACE(toUtf8(name));
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name";
        // This one is an assertion because the checks below read name[0], name[1] and the last
        // character. The shortest name, " Дев", has just these 4 characters, and " Босс
        // Кристталинок" reaches the 18.
        ASSERT_GE(name.size(), 4u);
        EXPECT_LE(name.size(), 18u);
        EXPECT_EQ(name[0], u' ');
        EXPECT_NE(name[1], u' ');
        EXPECT_NE(name.back(), u' ');
        // The one name in Latin letters skips the alphabet check, but has been through the checks
        // of length and blanks.
        if (name == u" Defcom")
            continue;
        // The range runs from А to я. It leaves out Latin letters of the same shape, and also Ё
        // and ё, which lie outside it.
        for (char16_t c : name)
            EXPECT_TRUE(c == u' ' || (c >= 0x0410 && c <= 0x044F)) << "U+" << std::hex << int(c);
    }
}

TEST(TargetCatalogue, LookalikeNamesAreTheirOwnTargets)
{
    // Spelled with escapes, so that a Latin look-alike letter cannot slip in.
    const std::u16string_view shtroyenrov = u" \u0428\u0442\u0440\u043E\u0439\u0435\u043D\u0440\u043E\u0432";
    // Against the name above, the sixth and seventh letters change places and the second р is a
    // capital, U+0420. Both spellings are in the catalogue as separate rows with different points,
    // so neither may be corrected into the other.
    const std::u16string_view shtroyneRov = u" \u0428\u0442\u0440\u043E\u0439\u043D\u0435\u0420\u043E\u0432";
    EXPECT_EQ(kTargetCatalogue[9].displayName, shtroyenrov);
    EXPECT_EQ(kTargetCatalogue[19].displayName, shtroyneRov);
    // The name brings its own leading blank, which here parts it from the prefix. The same mob
    // stands at 19, 31 and 42: its boss row is 12 further on and its uber row 23, as the mob at 20
    // has neither.
    EXPECT_EQ(kTargetCatalogue[31].displayName, u" \u0411\u043E\u0441\u0441" + std::u16string(shtroyneRov));
    EXPECT_EQ(kTargetCatalogue[42].displayName, u" \u0423\u0431\u0435\u0440" + std::u16string(shtroyneRov));
    EXPECT_EQ(kTargetCatalogue[17].displayName,
              u" \u041A\u0440\u0438\u0441\u0442\u0442\u0430\u043B\u0438\u043D\u043E\u043A");
    EXPECT_EQ(kTargetCatalogue[44].displayName, u" \u0411\u0435\u0442\u0442");
    EXPECT_EQ(kTargetCatalogue[5].displayName, u" Defcom");
}

// Each count is 1000 over the target's points, rounded: 1000/60 = 16.67 gives 17, and 1000/1787 =
// 0.56 still gives 1 while 1000/2975 = 0.34 gives 0. A target with a count of 0 keeps its line.
TEST(Calculation, AGapOfAThousandGivesEveryTargetsCount)
{
    const CalculationResult result = calculate(ranks(u"0", u"1000"));
    const std::vector<std::u16string> ships = {
        u"17 Голиафов", u"21 Веников", u"333 Пипеток",  u"167 Ямато", u"83 Леончиков",
        u"56 Defcom",   u"33 Пираний", u"22 Ностриков", u"24 Бигов",
    };
    EXPECT_EQ(linesOf(result, ResultList::Ships), ships);
    const std::vector<std::u16string> mobs = {
        u"2000 Штройенров",      u"2000 Лордакий",       u"500 Дев",
        u"1000 Мордонов",        u"400 Зибов",           u"1000 Саймонов",
        u"667 Зибелониток",      u"333 Пелей",           u"667 Кристталинок",
        u"250 Крисов",           u"1000 ШтройнеРов",     u"667 Протегов",
        u"500 Босс Штройенров",  u"500 Босс Лордакий",   u"125 Босс Дев",
        u"250 Босс Мордонов",    u"100 Босс Зибов",      u"250 Босс Саймонов",
        u"167 Босс Зибелониток", u"83 Босс Пелей",       u"167 Босс Кристталинок",
        u"62 Босс Крисов", // 62.5 rounds to the even 62
        u"250 Босс ШтройнеРов",  u"250 Убер Штройенров", u"250 Убер Лордакий",
        u"62 Убер Дев",          u"125 Убер Мордонов",   u"50 Убер Зибов",
        u"125 Убер Саймонов",    u"83 Убер Зибелониток", u"42 Убер Пелей",
        u"83 Убер Кристталинок",
        u"31 Убер Крисов", // 31.25
        u"125 Убер ШтройнеРов",
    };
    EXPECT_EQ(linesOf(result, ResultList::Mobs), mobs);
    const std::vector<std::u16string> portals = {u"1 Альф", u"0 Бетт", u"0 Гамм", u"0 Дельт"};
    EXPECT_EQ(linesOf(result, ResultList::Portals), portals);
    // The joined text ends every line with a line feed, the last one included.
    EXPECT_EQ(result.text(ResultList::Portals), u"1 Альф\n0 Бетт\n0 Гамм\n0 Дельт\n");
}

// With a gap of 0 each line must be "0" and the display name with nothing added between them,
// since the name's own leading blank is the separator.
TEST(Calculation, EqualRanksGiveZeroForEveryTarget)
{
    const std::vector<std::u16string> lines = allLines(calculate(ranks(u"100", u"100")));
    ASSERT_EQ(lines.size(), 47u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], u"0" + std::u16string(kTargetCatalogue[i].displayName));
}

TEST(Calculation, ACountIsTheGapOverTheTargetsPointsRoundedHalfToEven)
{
    struct Row
    {
        const char* name;
        std::u16string now, promotion;
        // The 1-based catalogue row: 1 has 60 points, 2 has 48, 10 and 11 have 0.5, 44 has 1787
        // and 46 has 4163.
        int row;
        std::string count;
    };
    // 30/60 and 150/60 tell this rounding from rounding halves away from zero, which would give 1
    // and 3; 90/60 gives 2 either way. A gap of 4294967295 kept in 32 bits would become -1, and
    // over 0.5 points give -2 instead of 8589934590. In the last row $10 is 16, so the gap is
    // 2147483631.
    const Row rows[] = {
        // Halfway quotients go to the even neighbour, in both directions.
        {"30/60 = 0.5 gives 0", u"0", u"30", 1, "0"},
        {"30/48 = 0.625 gives 1", u"0", u"30", 2, "1"},
        {"90/60 = 1.5 gives 2", u"0", u"90", 1, "2"},
        {"150/60 = 2.5 gives 2", u"0", u"150", 1, "2"},
        {"7/0.5 gives 14", u"0", u"7", 10, "14"},
        {"7/0.5 gives 14 (second row)", u"0", u"7", 11, "14"},
        {"7/2 = 3.5 gives 4", u"0", u"7", 12, "4"},
        {"7/2.5 = 2.8 gives 3", u"0", u"7", 14, "3"},
        {"3/0.5 gives 6", u"0", u"3", 10, "6"},
        {"3/1 gives 3", u"0", u"3", 13, "3"},
        {"3/1.5 gives 2", u"0", u"3", 16, "2"},
        {"3/1.5 gives 2 (row 18)", u"0", u"3", 18, "2"},
        {"3/1.5 gives 2 (row 21)", u"0", u"3", 21, "2"},
        {"-30/60 = -0.5 gives 0, not -0", u"30", u"0", 1, "0"},
        {"-30/48 gives -1", u"30", u"0", 2, "-1"},
        {"-90/60 = -1.5 gives -2", u"90", u"0", 1, "-2"},
        {"-150/60 = -2.5 gives -2", u"150", u"0", 1, "-2"},
        // The edges of the integer range.
        {"gap 2147483647 over 0.5", u"0", u"2147483647", 10, "4294967294"},
        {"gap 2147483647 over 0.5 (row 11)", u"0", u"2147483647", 11, "4294967294"},
        {"gap 2147483647 over 1787 rounds up", u"0", u"2147483647", 44, "1201726"},
        {"gap -2147483648 over 0.5", u"0", u"-2147483648", 10, "-4294967296"},
        // The gaps below leave the 32-bit range; they must not wrap around.
        {"gap 4294967295 over 0.5", u"-2147483648", u"2147483647", 10, "8589934590"},
        {"gap 4294967295 over 60", u"-2147483648", u"2147483647", 1, "71582788"},
        {"gap 4294967295 over 1787", u"-2147483648", u"2147483647", 44, "2403451"},
        {"gap -4294967295 over 60", u"2147483647", u"-2147483648", 1, "-71582788"},
        {"hexadecimal ranks", u"$10", u"0x7FFFFFFF", 46, "515850"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The counts are compared as text, which is what tells "0" from "-0".
        EXPECT_EQ(countText(row.now, row.promotion, row.row), row.count);
    }
}

// Double division under the default rounding mode (nearest, ties to even) is
// exact enough for every gap of this size, so it serves as the oracle here.
TEST(KillCount, AgreesWithRoundToNearestEvenOfTheQuotient)
{
    // 4294967295 is the widest gap two 32-bit ranks can have, 2147483647 less -2147483648. Some of
    // these gaps are halfway cases too: 4294967295 over 2 points is 2147483647.5 and goes to the
    // even 2147483648.
    const std::int64_t edges[]
        = {-4294967295LL, -4294967294LL, -2147483648LL, 2147483647LL, 4294967294LL, 4294967295LL};
    for (const TargetRow& row : kTargetCatalogue) {
        SCOPED_TRACE(toUtf8(row.displayName));
        // Both signs are covered, and small even points meet many halfway quotients in this range.
        // The assertion stops at the first wrong gap instead of reporting thousands. A quotient of
        // -0.0 compares equal to 0 here, so the sign of a zero count is left to the text
        // comparison above.
        for (std::int64_t gap = -20000; gap <= 20000; ++gap)
            ASSERT_EQ(killCount(gap, row.rankPoints), std::nearbyint(double(gap) / row.rankPoints)) << "gap " << gap;
        for (std::int64_t gap : edges)
            EXPECT_EQ(killCount(gap, row.rankPoints), std::nearbyint(double(gap) / row.rankPoints)) << "gap " << gap;
    }
}

// The first two rows hold several bad texts at once, so the message shows which of them is
// reported first; the others have a single bad text.
TEST(Calculation, ReportsTheBonusStepThenThePromotionThenTheCurrentText)
{
    struct Row
    {
        const char* name;
        std::u16string now, promotion, boosterPercent;
        // The integer message puts two quotes on each side of the text and the floating point one
        // puts one, so an empty rank text shows as four quotes in a row.
        std::u16string message;
    };
    const Row rows[] = {
        {"bonus text before both rank texts", u"a", u"b", u"x", u"'x' is not a valid floating point value"},
        {"promotion before current", u"a", u"b", u"0", u"''b'' is not a valid integer value"},
        {"current alone", u"a", u"5", u"0", u"''a'' is not a valid integer value"},
        {"empty current", u"", u"5", u"0", u"'''' is not a valid integer value"},
        {"trailing blank in the promotion", u"1", u"5 ", u"0", u"''5 '' is not a valid integer value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CalculationInput input = ranks(row.now, row.promotion);
        // With this tick set, the booster text x ends the run with its own message although both
        // ranks are bad as well. The 0 in the other rows converts, and the run gets as far as the
        // ranks.
        input.bonus.ticks = {true, false, false, false, false, false};
        input.bonus.percentage(Percentage::BoosterExperience) = row.boosterPercent;
        EXPECT_EQ(errorOf(input), row.message);
    }
}
