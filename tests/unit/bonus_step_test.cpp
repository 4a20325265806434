// SPDX-License-Identifier: MIT
#include "calc/bonus_step.h"
#include "calc/calculation_run.h"
#include "toolkit/number_conversion.h"

#include <gtest/gtest.h>

#include <bitset>
#include <string>

using namespace kestrival::calc;
using kestrival::toolkit::EConvertError;
using kestrival::toolkit::toUtf8;

namespace {

// Boxes given as a string of six flags, sCheckBox1 first: "1000 10".
std::array<bool, 6> boxes(std::string_view flags)
{
    std::array<bool, 6> ticks{};
    std::size_t box = 0;
    for (char c : flags) {
        if (c == '0' || c == '1')
            ticks.at(box++) = c == '1';
    }
    return ticks;
}

BonusInputs bonus(std::string_view flags, std::u16string e3, std::u16string e4, std::u16string e5, std::u16string e6)
{
    BonusInputs inputs;
    inputs.ticks = boxes(flags);
    inputs.sEdit3 = std::move(e3);
    inputs.sEdit4 = std::move(e4);
    inputs.sEdit5 = std::move(e5);
    inputs.sEdit6 = std::move(e6);
    return inputs;
}

// The text the step rejected, or "(none)".
std::string rejected(const BonusInputs& inputs, char16_t separator = u'.')
{
    try {
        runBonusStep(inputs, separator);
    } catch (const EConvertError& error) {
        const std::u16string& message = error.message();
        return toUtf8(message.substr(1, message.find(u"' is not") - 1));
    }
    return "(none)";
}

} // namespace

TEST(BonusStep, ChecksTheFieldsThatTheTickedCombinationNames)
{
    struct Row
    {
        const char* name;
        const char* boxes;
        std::u16string e3, e4, e5, e6;
        std::string rejected;
    };
    const Row rows[] = {
        {"every box clear: no field is read", "000000", u"a", u"b", u"c", u"d", "(none)"},
        {"box 1 clear: no field is read", "011111", u"a", u"b", u"c", u"d", "(none)"},
        {"box 1 alone skips sEdit5", "100000", u"0", u"0", u"x", u"0", "(none)"},
        {"box 1 alone reads sEdit6", "100000", u"0", u"0", u"0", u"x", "x"},
        {"boxes 1 and 4 read nothing", "100100", u"a", u"b", u"c", u"d", "(none)"},
        {"boxes 1, 2 read nothing", "110000", u"a", u"b", u"c", u"d", "(none)"},
        {"boxes 1, 2, 5 read nothing", "110010", u"a", u"b", u"c", u"d", "(none)"},
        {"boxes 1, 2, 6 read nothing", "110001", u"a", u"b", u"c", u"d", "(none)"},
        {"boxes 1, 2, 5, 6 read nothing", "110011", u"a", u"b", u"c", u"d", "(none)"},
        {"boxes 1, 3, 4, 5 read sEdit3", "101110", u"a", u"0", u"0", u"0", "a"},
        {"boxes 1, 3, 4, 5 read only sEdit3", "101110", u"0", u"b", u"c", u"d", "(none)"},
        {"every box: sEdit5 before sEdit6", "111111", u"0", u"0", u"x", u"y", "x"},
        {"every box: sEdit4 first", "111111", u"c", u"x", u"y", u"z", "x"},
        {"every box: sEdit3 second", "111111", u"w", u"0", u"y", u"z", "w"},
        {"every box, fifty per cent", "111111", u"50", u"50", u"50", u"50", "(none)"},
        {"an empty listed field", "100000", u"", u"0", u"0", u"0", ""},
        {"signs, big values and blanks pass", "111111", u"-20", u"250", u" 12 ", u"1e2", "(none)"},
        {"a leading tab does not", "111111", u"\t1", u"0", u"0", u"0", "\t1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rejected(bonus(row.boxes, row.e3, row.e4, row.e5, row.e6)), row.rejected);
    }
}

// Across all 64 combinations: probe each field alone to learn which fields a
// combination reads, then check that with every field bad the first of them
// in the order sEdit4, sEdit3, sEdit5, sEdit6 is the one reported.
TEST(BonusStep, ReadsTwentyFiveCombinationsInTheFixedOrder)
{
    int reading = 0;
    for (unsigned combination = 0; combination < 64; ++combination) {
        const std::string flags = std::bitset<6>(combination).to_string();
        SCOPED_TRACE(flags);
        const bool reads4 = rejected(bonus(flags, u"0", u"x", u"0", u"0")) == "x";
        const bool reads3 = rejected(bonus(flags, u"x", u"0", u"0", u"0")) == "x";
        const bool reads5 = rejected(bonus(flags, u"0", u"0", u"x", u"0")) == "x";
        const bool reads6 = rejected(bonus(flags, u"0", u"0", u"0", u"x")) == "x";
        const std::string first = reads4 ? "e4" : reads3 ? "e3" : reads5 ? "e5" : reads6 ? "e6" : "(none)";
        EXPECT_EQ(rejected(bonus(flags, u"e3", u"e4", u"e5", u"e6")), first);
        reading += first != "(none)";
    }
    EXPECT_EQ(reading, 25);
}

TEST(BonusStep, UsesTheGivenDecimalSeparator)
{
    const BonusInputs comma = bonus("100000", u"1,5", u"0", u"0", u"0");
    const BonusInputs point = bonus("100000", u"1.5", u"0", u"0", u"0");
    EXPECT_EQ(rejected(comma, u','), "(none)");
    EXPECT_EQ(rejected(point, u','), "1.5");
    EXPECT_EQ(rejected(point, u'.'), "(none)");
    EXPECT_EQ(rejected(comma, u'.'), "1,5");
}

TEST(BonusStep, NeverChangesTheCounts)
{
    CalculationInput plain;
    plain.sEdit1 = u"123";
    plain.sEdit2 = u"98765";
    CalculationInput boosted = plain;
    boosted.bonus = bonus("111111", u"50", u"50", u"50", u"50");
    const CalculationResult a = calculate(plain);
    const CalculationResult b = calculate(boosted);
    for (ResultList list : {ResultList::Ships, ResultList::Mobs, ResultList::Portals})
        EXPECT_EQ(a.text(list), b.text(list));
}
