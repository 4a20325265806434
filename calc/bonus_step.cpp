// SPDX-License-Identifier: MIT
#include "calc/bonus_step.h"

#include "numbers/number_conversion.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace kestrival::calc {

namespace {

enum class Tick : std::uint8_t { No, Yes, Any };

// Bits of the fields a rule converts; they are always converted in this
// order, whichever the rule lists.
enum Field : std::uint8_t { Edit4 = 1, Edit3 = 2, Edit5 = 4, Edit6 = 8 };

struct BonusRule
{
    std::array<Tick, 6> ticks; // sCheckBox1 ... sCheckBox6
    std::uint8_t fields;
};

constexpr Tick N = Tick::No;
constexpr Tick Y = Tick::Yes;
constexpr Tick A = Tick::Any;

// Which percentage texts each combination of ticks converts. The rule is this
// table; it does not follow from the boxes one by one.
constexpr std::array<BonusRule, 18> kBonusRules{{
    {{N, A, A, A, A, A}, 0},
    {{Y, Y, Y, A, Y, Y}, Edit4 | Edit3 | Edit5 | Edit6},
    {{Y, Y, Y, Y, N, Y}, Edit4 | Edit5 | Edit6},
    {{Y, Y, Y, N, N, Y}, Edit4 | Edit3 | Edit5},
    {{Y, Y, Y, A, A, N}, Edit4 | Edit5},
    {{Y, Y, N, Y, A, Y}, Edit4 | Edit3 | Edit5 | Edit6},
    {{Y, Y, N, Y, A, N}, Edit4 | Edit3 | Edit5},
    {{Y, Y, N, N, A, A}, 0},
    {{Y, N, Y, Y, Y, Y}, Edit4 | Edit3 | Edit6},
    {{Y, N, Y, Y, N, Y}, Edit4 | Edit3 | Edit6},
    {{Y, N, Y, Y, Y, N}, Edit3},
    {{Y, N, Y, Y, N, N}, 0},
    {{Y, N, Y, N, A, Y}, Edit4 | Edit3 | Edit6},
    {{Y, N, Y, N, A, N}, Edit4 | Edit3 | Edit5},
    {{Y, N, N, Y, Y, Y}, Edit4 | Edit3 | Edit6},
    {{Y, N, N, Y, N, Y}, Edit3 | Edit6},
    {{Y, N, N, Y, A, N}, 0},
    {{Y, N, N, N, A, A}, Edit4 | Edit3 | Edit6},
}};

constexpr bool matches(const BonusRule& rule, unsigned combination)
{
    for (unsigned box = 0; box < 6; ++box) {
        const bool ticked = (combination >> box & 1u) != 0;
        if (rule.ticks[box] != Tick::Any && (rule.ticks[box] == Tick::Yes) != ticked)
            return false;
    }
    return true;
}

constexpr bool eachCombinationMatchesOnce()
{
    for (unsigned combination = 0; combination < 64; ++combination) {
        int matching = 0;
        for (const BonusRule& rule : kBonusRules)
            matching += matches(rule, combination) ? 1 : 0;
        if (matching != 1)
            return false;
    }
    return true;
}
static_assert(eachCombinationMatchesOnce(), "every combination of the six boxes needs exactly one rule");

std::uint8_t fieldsFor(const std::array<bool, 6>& ticks)
{
    unsigned combination = 0;
    for (unsigned box = 0; box < 6; ++box)
        combination |= (ticks[box] ? 1u : 0u) << box;
    for (const BonusRule& rule : kBonusRules) {
        if (matches(rule, combination))
            return rule.fields;
    }
    return 0; // unreachable: the rules cover every combination
}

} // namespace

void runBonusStep(const BonusInputs& inputs, char16_t decimalSeparator)
{
    const std::uint8_t fields = fieldsFor(inputs.ticks);
    const std::initializer_list<std::pair<Field, const std::u16string*>> order = {
        {Edit4, &inputs.sEdit4},
        {Edit3, &inputs.sEdit3},
        {Edit5, &inputs.sEdit5},
        {Edit6, &inputs.sEdit6},
    };
    for (const auto& [field, text] : order) {
        if (fields & field)
            numbers::StrToFloat(*text, decimalSeparator);
    }
}

} // namespace kestrival::calc
