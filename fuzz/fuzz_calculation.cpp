// SPDX-License-Identifier: MIT
#include "calc/calculation_run.h"
#include "fuzz/reference.h"
#include "numbers/number_conversion.h"
#include "tests/support/bonus_table.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdlib>
#include <string>

using namespace kestrival;

namespace {

// Twice the rank points per kill of each target, in catalogue order, from
// the game's rank table.
// clang-format off
constexpr std::array<std::int64_t, 47> kTwicePoints = {
    120, 96, 6, 12, 24, 36, 60, 92, 84,          // ships
    1, 1, 4, 2, 5, 2, 3, 6, 3, 8, 2, 3,          // plain mobs
    4, 4, 16, 8, 20, 8, 12, 24, 12, 32, 8,       // "Босс"
    8, 8, 32, 16, 40, 16, 24, 48, 24, 64, 16,    // "Убер"
    3574, 5950, 8326, 7450,                      // portals
};
// clang-format on

// gap / (twice / 2), rounded to nearest with ties to even, in 128-bit
// integers: floor by hand, then the remainder against half the divisor.
std::int64_t expectedCount(std::int64_t gap, std::int64_t twice)
{
    const __int128 numerator = static_cast<__int128>(gap) * 2;
    __int128 quotient = numerator / twice;
    if (quotient * twice > numerator)
        --quotient;
    const __int128 excess = 2 * (numerator - quotient * twice); // 0 <= excess < 2 * twice
    if (excess > twice || (excess == twice && quotient % 2 != 0))
        ++quotient;
    return static_cast<std::int64_t>(quotient);
}

std::u16string consumeText(FuzzedDataProvider& provider)
{
    const std::string bytes = provider.ConsumeRandomLengthString(64);
    return std::u16string(bytes.begin(), bytes.end());
}

// The message the run must fail with, or "" when it must succeed; the
// bonus fields in their order, then the promotion, then the current text.
// Sets ambiguous where a percentage text is too close to the overflow
// threshold to call.
std::u16string expectedError(const calc::CalculationInput& input, bool& ambiguous)
{
    std::string ticks;
    for (bool tick : input.bonus.ticks)
        ticks += tick ? '1' : '0';
    for (const tests::ExpectedBonusRow& row : tests::kExpectedBonusFields) {
        if (row.ticks != ticks)
            continue;
        for (char field : row.fields) {
            if (field == ' ')
                continue;
            const std::u16string& text = input.bonus.percentage(tests::percentageInField(field));
            const fuzz::Verdict verdict = fuzz::referenceFloat(text, input.decimalSeparator);
            ambiguous = ambiguous || verdict == fuzz::Verdict::Either;
            if (verdict == fuzz::Verdict::Reject)
                return u"'" + text + u"' is not a valid floating point value";
        }
    }
    for (const std::u16string* rank : {&input.promotion, &input.now}) {
        if (!fuzz::referenceInt(*rank))
            return u"''" + *rank + u"'' is not a valid integer value";
    }
    return {};
}

} // namespace

// Every outcome against the oracle: the error of the first rejected text,
// or every row's count worked out from the fuzzer's own table of points.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    calc::CalculationInput input;
    for (bool& tick : input.bonus.ticks)
        tick = provider.ConsumeBool();
    input.decimalSeparator = provider.ConsumeBool() ? u',' : u'.';
    for (std::u16string& percentage : input.bonus.percentages)
        percentage = consumeText(provider);
    input.now = consumeText(provider);
    input.promotion = consumeText(provider);

    bool ambiguous = false;
    const std::u16string error = expectedError(input, ambiguous);
    calc::CalculationResult result;
    try {
        result = calc::calculate(input);
    } catch (const numbers::EConvertError& raised) {
        if (!ambiguous && raised.message() != error)
            std::abort();
        return 0;
    }
    if (!ambiguous && !error.empty())
        std::abort();

    const std::int64_t gap = std::int64_t{*fuzz::referenceInt(input.promotion)} - *fuzz::referenceInt(input.now);
    std::size_t row = 0;
    using calc::ResultList;
    for (const auto& [list, lines] :
         {std::pair(ResultList::Ships, 9u), std::pair(ResultList::Mobs, 34u), std::pair(ResultList::Portals, 4u)}) {
        if (result.lineCount(list) != lines)
            std::abort();
        for (std::size_t i = 0; i < lines; ++i, ++row) {
            const std::u16string_view line = result.line(list, i);
            const std::string count(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(line.find(u' ')));
            if (count != std::to_string(expectedCount(gap, kTwicePoints[row])))
                std::abort();
        }
    }
    return 0;
}
