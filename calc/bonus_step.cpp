// SPDX-License-Identifier: MIT
#include "calc/bonus_step.h"

#include "numbers/number_conversion.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace kestrival::calc {

namespace {

// Any accepts a box in either state, which lets 18 rules cover all 64 combinations.
enum class Box : std::uint8_t { No, Yes, Any };

// Bits of the percentages a rule converts, one for each Percentage; they are
// always converted in that order, whichever the rule lists.
enum Field : std::uint8_t {
    // Each bit's position is the Percentage's own value, so runBonusStep can test a field with 1u
    // << which. BoosterXp is 1, DossierXp 2, BoosterHonour 4 and DossierHonour 8.
    BoosterXp = 1 << unsigned(Percentage::BoosterExperience),
    DossierXp = 1 << unsigned(Percentage::DossierExperience),
    BoosterHonour = 1 << unsigned(Percentage::BoosterHonour),
    DossierHonour = 1 << unsigned(Percentage::DossierHonour),
};

struct BonusRule
{
    // The position in this array is also the box's bit number in the combination that matches()
    // takes, so reordering Tick changes what every row means.
    std::array<Box, 6> ticks; // in the order of Tick
    std::uint8_t fields;
};

constexpr Box N = Box::No;
constexpr Box Y = Box::Yes;
constexpr Box A = Box::Any;

// Which percentage texts each combination of ticks converts. The rule is this
// table; it does not follow from the boxes one by one.
constexpr std::array<BonusRule, 18> kBonusRules{{
    {{N, A, A, A, A, A}, 0},
    {{Y, Y, Y, A, Y, Y}, BoosterXp | DossierXp | BoosterHonour | DossierHonour},
    {{Y, Y, Y, Y, N, Y}, BoosterXp | BoosterHonour | DossierHonour},
    {{Y, Y, Y, N, N, Y}, BoosterXp | DossierXp | BoosterHonour},
    {{Y, Y, Y, A, A, N}, BoosterXp | BoosterHonour},
    {{Y, Y, N, Y, A, Y}, BoosterXp | DossierXp | BoosterHonour | DossierHonour},
    {{Y, Y, N, Y, A, N}, BoosterXp | DossierXp | BoosterHonour},
    {{Y, Y, N, N, A, A}, 0},
    {{Y, N, Y, Y, Y, Y}, BoosterXp | DossierXp | DossierHonour},
    {{Y, N, Y, Y, N, Y}, BoosterXp | DossierXp | DossierHonour},
    {{Y, N, Y, Y, Y, N}, DossierXp},
    {{Y, N, Y, Y, N, N}, 0},
    {{Y, N, Y, N, A, Y}, BoosterXp | DossierXp | DossierHonour},
    {{Y, N, Y, N, A, N}, BoosterXp | DossierXp | BoosterHonour},
    {{Y, N, N, Y, Y, Y}, BoosterXp | DossierXp | DossierHonour},
    {{Y, N, N, Y, N, Y}, DossierXp | DossierHonour},
    {{Y, N, N, Y, A, N}, 0},
    {{Y, N, N, N, A, A}, BoosterXp | DossierXp | DossierHonour},
}};

// Bit n of the combination is box n. Combination 0, nothing ticked, fits only the first rule;
// combination 1, just the first box, fits only the last.
constexpr bool matches(const BonusRule& rule, unsigned combination)
{
    for (unsigned box = 0; box < 6; ++box) {
        const bool ticked = (combination >> box & 1u) != 0;
        if (rule.ticks[box] != Box::Any && (rule.ticks[box] == Box::Yes) != ticked)
            return false;
    }
    return true;
}

// Exactly one match keeps the table independent of row order: with two matches the earlier row
// would win in fieldsFor, and with none it would fall through to 0.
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

// Packs the ticks into a number and looks up its rule. With only the first and last boxes ticked
// the combination is 1 + 32 = 33, which matches the last rule and gives 1 | 2 | 8 = 11.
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

// A percentage whose bit is clear is never parsed, so it may hold any text without an error. When
// the mask is 0, as with the first box unticked, no text is looked at.
void runBonusStep(const BonusInputs& inputs, char16_t decimalSeparator)
{
    const std::uint8_t fields = fieldsFor(inputs.ticks);
    // Counting up from 0 fixes which error surfaces when several texts are bad, because the first
    // throw ends the loop.
    for (std::size_t which = 0; which < inputs.percentages.size(); ++which) {
        if (fields & (1u << which))
            numbers::StrToFloat(inputs.percentages[which], decimalSeparator);
    }
}

} // namespace kestrival::calc
