// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrival::calc {

// The six bonus boxes, in the window's order.
enum class Tick : std::uint8_t {
    BoosterExperience,
    BoosterHonour,
    DesignHonour,
    DesignExperience,
    DossierExperience,
    DossierHonour,
};

// The four percentages, in the order the bonus step converts them.
enum class Percentage : std::uint8_t {
    BoosterExperience,
    DossierExperience,
    BoosterHonour,
    DossierHonour,
};

// The bonus boxes' ticks and the percentages' texts, as typed: untrimmed.
struct BonusInputs
{
    std::array<bool, 6> ticks{};
    std::array<std::u16string, 4> percentages{u"0", u"0", u"0", u"0"};

    bool& ticked(Tick tick) { return ticks[std::size_t(tick)]; }
    bool ticked(Tick tick) const { return ticks[std::size_t(tick)]; }
    std::u16string& percentage(Percentage which) { return percentages[std::size_t(which)]; }
    const std::u16string& percentage(Percentage which) const { return percentages[std::size_t(which)]; }
};

// Checks the percentage texts that the ticked combination calls for, in the
// order of Percentage, each with StrToFloat and the given separator. The
// values are not used; the step yields nothing and throws EConvertError for
// the first listed text that is not a number.
void runBonusStep(const BonusInputs& inputs, char16_t decimalSeparator);

} // namespace kestrival::calc
