// SPDX-License-Identifier: MIT
#include "calc/calculation_run.h"

#include "calc/target_catalogue.h"
#include "numbers/number_conversion.h"

#include <cassert>
#include <charconv>

namespace kestrival::calc {

namespace {

// killCount doubles the points and casts them to an integer, so a value such as 1.25 would lose
// its fraction (2.5 becomes 2), and one below 0.5 would give a zero denominator.
constexpr bool allHalfMultiples()
{
    for (const TargetRow& row : kTargetCatalogue) {
        const float twice = row.rankPoints * 2;
        if (twice < 1 || twice != static_cast<float>(static_cast<std::int64_t>(twice)))
            return false;
    }
    return true;
}
static_assert(allHalfMultiples(), "killCount divides in halves of a point");

// The longest count text: "-" and ten digits.
constexpr std::size_t kCountDigits = 11;

// An upper bound for the whole text: each row takes its longest count, its name and a newline.
constexpr std::size_t longestText()
{
    std::size_t length = 0;
    for (const TargetRow& row : kTargetCatalogue)
        length += kCountDigits + row.displayName.size() + 1;
    return length;
}

} // namespace

// Rounds to the nearest whole number, ties to even, without floating-point division. A gap of 5 at
// 2 points is 10 / 4, quotient 2 remainder 2: a tie, and 2 is even, so it stays 2. A gap of 7
// gives 14 / 4, quotient 3 remainder 2, and rounds up to 4.
std::int64_t killCount(std::int64_t gap, float rankPoints)
{
    // gap / points == 2 * gap / (2 * points), both whole numbers.
    const std::int64_t numerator = 2 * gap;
    const auto denominator = static_cast<std::int64_t>(rankPoints * 2);
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator; // same sign as the numerator
    // Integer division truncates toward zero, so a negative gap needs moving to the floor before
    // the tie test. For -5 at 2 points, -2 remainder -2 becomes -3 remainder 2, and the tie then
    // rounds to -2.
    if (remainder < 0) {
        quotient -= 1;
        remainder += denominator;
    }
    // Now numerator == quotient * denominator + remainder, 0 <= remainder < denominator.
    const std::int64_t twiceRemainder = 2 * remainder;
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0))
        quotient += 1;
    return quotient;
}

CalculationResult calculate(const CalculationInput& input)
{
    // The order of these three steps decides which error the caller gets when several inputs are
    // bad: percentages first, then the promotion text, then the current one.
    runBonusStep(input.bonus, input.decimalSeparator);
    const std::int32_t promotion = numbers::StrToInt(input.promotion);
    const std::int32_t current = numbers::StrToInt(input.now);
    // Widened before subtracting, since the difference of two 32-bit values may not fit in 32
    // bits.
    const std::int64_t gap = std::int64_t{promotion} - current;

    CalculationResult result;
    result.m_text.reserve(longestText());
    for (std::size_t row = 0; row < kTargetCatalogue.size(); ++row) {
        result.m_lineStart[row] = result.m_text.size();
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, killCount(gap, kTargetCatalogue[row].rankPoints)).ptr;
        result.m_text.append(digits, end); // ASCII widens code unit by code unit
        result.m_text.append(kTargetCatalogue[row].displayName);
        result.m_text.push_back(u'\n');
    }
    // The end of the text closes the last row, because line() finds a row's length from the start
    // of the next one.
    result.m_lineStart.back() = result.m_text.size();
    return result;
}

std::size_t CalculationResult::lineCount(ResultList list) const
{
    // A result that calculate() has not filled has no text and reports zero lines for each list.
    return m_text.empty() ? 0 : endRow(list) - firstRow(list);
}

std::u16string_view CalculationResult::line(ResultList list, std::size_t index) const
{
    assert(index < lineCount(list));
    const std::size_t row = firstRow(list) + index;
    const std::u16string_view all = m_text;
    // The final - 1 drops the row's newline. The view points into m_text, so it must not outlive
    // this result.
    return all.substr(m_lineStart[row], m_lineStart[row + 1] - m_lineStart[row] - 1);
}

std::u16string_view CalculationResult::text(ResultList list) const
{
    if (m_text.empty())
        return {};
    const std::u16string_view all = m_text;
    const std::size_t begin = m_lineStart[firstRow(list)];
    return all.substr(begin, m_lineStart[endRow(list)] - begin);
}

} // namespace kestrival::calc
