// SPDX-License-Identifier: MIT
#include "calc/calculation_run.h"
#include "numbers/number_conversion.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kestrival;

namespace {

// One whole run with typical inputs: 47 lines.
void bmCalculation(benchmark::State& state)
{
    // Only two percentages are set and the two for honour keep their default "0". With all six
    // boxes ticked, the bonus step converts all four texts, so the run includes four StrToFloat
    // calls.
    calc::CalculationInput input;
    input.now = u"125430";
    input.promotion = u"250000";
    input.bonus.ticks = {true, true, true, true, true, true};
    input.bonus.percentage(calc::Percentage::BoosterExperience) = u"10";
    input.bonus.percentage(calc::Percentage::DossierExperience) = u"5";
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(calc::calculate(input));
}
BENCHMARK(bmCalculation);

// Texts of n characters that are accepted: leading zeros before one digit.
void bmStrToIntLong(benchmark::State& state)
{
    // The value stays 7 however long the text is, so the length grows without the number leaving
    // the range of an int.
    const std::u16string text = std::u16string(static_cast<std::size_t>(state.range(0)) - 1, u'0') + u"7";
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(numbers::StrToInt(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(bmStrToIntLong)->RangeMultiplier(10)->Range(10, 10'000'000)->Complexity(benchmark::oN);

void bmStrToFloatLong(benchmark::State& state)
{
    // The "0." and the final "5" take three of the n characters, so n must be at least 3 or the
    // unsigned subtraction wraps. The ranges start at 10.
    const std::u16string text = u"0." + std::u16string(static_cast<std::size_t>(state.range(0)) - 3, u'0') + u"5";
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(numbers::StrToFloat(text, u'.'));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(bmStrToFloatLong)->RangeMultiplier(10)->Range(10, 10'000'000)->Complexity(benchmark::oN);

// Rejected texts of n characters: the error copies the text into its message.
void bmStrToFloatRejected(benchmark::State& state)
{
    // The character that makes the text invalid comes last, after n - 1 valid digits.
    const std::u16string text = std::u16string(static_cast<std::size_t>(state.range(0)) - 1, u'1') + u"x";
    for ([[maybe_unused]] auto _ : state) {
        // The try block sits inside the loop, so each iteration pays for the throw, the message
        // and the catch.
        try {
            numbers::StrToFloat(text, u'.');
        } catch (const numbers::EConvertError& error) {
            benchmark::DoNotOptimize(error.message().size());
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(bmStrToFloatRejected)->RangeMultiplier(10)->Range(10, 10'000'000)->Complexity(benchmark::oN);

} // namespace
