// SPDX-License-Identifier: MIT
#pragma once

#include "calc/bonus_step.h"
#include "calc/target_catalogue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrival::calc {

struct CalculationInput
{
    std::u16string now; // rank points now
    std::u16string promotion; // rank points just before the promotion
    BonusInputs bonus;
    char16_t decimalSeparator = u'.';
};

// The lines of one run, in catalogue order: 9 ships, 34 mobs, 4 portals. A
// line is the count in ASCII decimal (with "-" when negative) followed by the
// target's display name. All lines share one buffer, so a run allocates once.
class CalculationResult
{
public:
    std::size_t lineCount(ResultList list) const;
    // index counts from 0 within the list and must be below lineCount(list);
    // the line has no line break.
    std::u16string_view line(ResultList list, std::size_t index) const;
    // The list's lines, each followed by "\n".
    std::u16string_view text(ResultList list) const;

private:
    friend CalculationResult calculate(const CalculationInput& input);

    std::u16string m_text;
    // Where each catalogue row's line starts in m_text, and the end of the last.
    std::array<std::size_t, kTargetCatalogue.size() + 1> m_lineStart{};
};

// The calculation without the window. First the bonus step, then the
// promotion text and then the current text are converted; the first
// rejected text ends the run with its EConvertError and no lines.
//
// The rank gap is the exact difference of the two 32-bit values, so a
// promotion far above a negative current value never wraps around.
CalculationResult calculate(const CalculationInput& input);

// gap / rankPoints rounded to the nearest integer, ties to the even one,
// computed exactly. rankPoints must be a positive multiple of 0.5.
std::int64_t killCount(std::int64_t gap, float rankPoints);

} // namespace kestrival::calc
