// SPDX-License-Identifier: MIT
#include "calc/calculation_run.h"
#include "calc/target_catalogue.h"
#include "toolkit/number_conversion.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

using namespace kestrival;

namespace {

std::u16string consumeText(FuzzedDataProvider& provider)
{
    const std::string bytes = provider.ConsumeRandomLengthString(64);
    return std::u16string(bytes.begin(), bytes.end());
}

std::int64_t countOf(std::u16string_view line, std::u16string_view name)
{
    if (line.size() <= name.size() || line.compare(line.size() - name.size(), name.size(), name) != 0)
        std::abort();
    return std::stoll(std::string(line.begin(), line.end() - static_cast<std::ptrdiff_t>(name.size())));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    calc::CalculationInput input;
    for (bool& tick : input.bonus.ticks)
        tick = provider.ConsumeBool();
    input.decimalSeparator = provider.ConsumeBool() ? u',' : u'.';
    input.bonus.sEdit3 = consumeText(provider);
    input.bonus.sEdit4 = consumeText(provider);
    input.bonus.sEdit5 = consumeText(provider);
    input.bonus.sEdit6 = consumeText(provider);
    input.sEdit1 = consumeText(provider);
    input.sEdit2 = consumeText(provider);

    calc::CalculationResult result;
    try {
        result = calc::calculate(input);
    } catch (const toolkit::EConvertError&) {
        return 0;
    }
    using calc::ResultList;
    if (result.lineCount(ResultList::Ships) != 9 || result.lineCount(ResultList::Mobs) != 34
        || result.lineCount(ResultList::Portals) != 4)
        std::abort();
    // The first mob row earns half a point: its count is exactly twice the gap.
    const std::int64_t gap = std::int64_t{toolkit::StrToInt(input.sEdit2)} - toolkit::StrToInt(input.sEdit1);
    if (countOf(result.line(ResultList::Mobs, 0), calc::kTargetCatalogue[9].displayName) != 2 * gap)
        std::abort();
    for (std::size_t i = 0; i < 9; ++i)
        countOf(result.line(ResultList::Ships, i), calc::kTargetCatalogue[i].displayName);
    return 0;
}
