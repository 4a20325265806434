// SPDX-License-Identifier: MIT
#include "calc/bonus_step.h"
#include "calc/calculation_run.h"
#include "numbers/number_conversion.h"
#include "tests/support/bonus_table.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrival::calc;
using kestrival::numbers::EConvertError;
using kestrival::numbers::toUtf8;

namespace {

// Boxes given as a string of six flags, sCheckBox1 first: "1000 10".
std::array<bool, 6> boxes(std::string_view flags)
{
    std::array<bool, 6> ticks{};
    std::size_t box = 0;
    for (char c : flags) {
        // Other characters are skipped and do not use up a box: "1000 10" ticks boxes 1 and 5.
        // Missing flags leave their boxes clear, and at() throws on a seventh flag.
        if (c == '0' || c == '1')
            ticks.at(box++) = c == '1';
    }
    return ticks;
}

// The texts of the window's fields sEdit3 to sEdit6.
BonusInputs bonus(std::string_view flags, std::u16string e3, std::u16string e4, std::u16string e5, std::u16string e6)
{
    BonusInputs inputs;
    inputs.ticks = boxes(flags);
    using kestrival::tests::percentageInField;
    // The index comes from the program's table of controls, so the tests name a field by its
    // number and do not depend on the order in which BonusInputs stores the percentages.
    inputs.percentage(percentageInField('3')) = std::move(e3);
    inputs.percentage(percentageInField('4')) = std::move(e4);
    inputs.percentage(percentageInField('5')) = std::move(e5);
    inputs.percentage(percentageInField('6')) = std::move(e6);
    return inputs;
}

// The text the step rejected, or "(none)".
std::string rejected(const BonusInputs& inputs, char16_t separator = u'.')
{
    // The step stops at the first text it cannot convert, so this reports one field at most,
    // however many are bad.
    try {
        runBonusStep(inputs, separator);
    } catch (const EConvertError& error) {
        const std::u16string& message = error.message();
        // Takes what stands between the opening quote and "' is not". For 'x' the search finds
        // position 2, so one character is taken. For an empty field it finds position 1 and gives
        // "", which stays distinct from "(none)".
        return toUtf8(message.substr(1, message.find(u"' is not") - 1));
    }
    return "(none)";
}

} // namespace

// A bad text shows whether its field is read: "100000" converts fields 4, 3 and 6, so "x" in
// sEdit5 passes unnoticed while "x" in sEdit6 is reported. With several bad texts, the one
// reported shows which field comes first.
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

// Every combination against the rule table written out in the test: each
// field alone shows whether the combination converts it, and with every field
// bad, removing the reported one in turn shows the order.
TEST(BonusStep, ConvertsTheFieldsOfEachCombinationInTheFixedOrder)
{
    // Counts the combinations that convert at least one field.
    int converting = 0;
    for (const kestrival::tests::ExpectedBonusRow& row : kestrival::tests::kExpectedBonusFields) {
        SCOPED_TRACE(std::string(row.ticks));
        // Each text is invalid as a number and carries its field's digit, so the rejected text
        // tells which field was read.
        std::array<std::u16string, 4> texts = {u"e3", u"e4", u"e5", u"e6"}; // sEdit3 ... sEdit6
        std::string order;
        // For the row "4 3 5" the passes reject "e4", "e3" and "e5", each then replaced by "0",
        // and the fourth pass ends the loop with "e6" never read.
        for (;;) {
            const std::string first = rejected(bonus(row.ticks, texts[0], texts[1], texts[2], texts[3]));
            if (first == "(none)")
                break;
            // The code below relies on a letter and a digit; ASSERT leaves the test before a
            // shorter text could be indexed.
            ASSERT_EQ(first.size(), 2u) << first;
            order += (order.empty() ? "" : " ") + first.substr(1);
            // The digit gives the place in texts: '3' is 0 and '6' is 3.
            texts.at(static_cast<std::size_t>(first[1] - '3')) = u"0";
        }
        EXPECT_EQ(order, row.fields);
        converting += !order.empty();
    }
    // Of the 32 combinations with box 1 ticked, 12 convert something with box 2 ticked and 13 with
    // it clear.
    EXPECT_EQ(converting, 25);
}

// Box 1 alone reads sEdit3, so the text there must be converted. Each separator accepts its own
// spelling and rejects the other, which shows that the argument decides and not a fixed point.
TEST(BonusStep, UsesTheGivenDecimalSeparator)
{
    const BonusInputs comma = bonus("100000", u"1,5", u"0", u"0", u"0");
    const BonusInputs point = bonus("100000", u"1.5", u"0", u"0", u"0");
    EXPECT_EQ(rejected(comma, u','), "(none)");
    EXPECT_EQ(rejected(point, u','), "1.5");
    EXPECT_EQ(rejected(point, u'.'), "(none)");
    EXPECT_EQ(rejected(comma, u'.'), "1,5");
}

// All six ticks make the step convert all four percentages, yet the texts of the three lists must
// equal those of a run with the same ranks and the bonus inputs left at their defaults.
TEST(BonusStep, NeverChangesTheCounts)
{
    CalculationInput plain;
    plain.now = u"123";
    plain.promotion = u"98765";
    CalculationInput boosted = plain;
    boosted.bonus = bonus("111111", u"50", u"50", u"50", u"50");
    const CalculationResult a = calculate(plain);
    const CalculationResult b = calculate(boosted);
    for (ResultList list : {ResultList::Ships, ResultList::Mobs, ResultList::Portals})
        EXPECT_EQ(a.text(list), b.text(list));
}
