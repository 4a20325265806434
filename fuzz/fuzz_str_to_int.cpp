// SPDX-License-Identifier: MIT
#include "fuzz/fuzz_text.h"
#include "fuzz/reference.h"
#include "numbers/number_conversion.h"

#include <cstdlib>
#include <string>

using namespace kestrival;

// StrToInt must accept exactly the texts that the reference reader accepts,
// with the same value, and reject the others with the exact message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = fuzzText(data, size);
    const std::optional<std::int32_t> expected = fuzz::referenceInt(text);
    try {
        const std::int32_t value = numbers::StrToInt(text);
        if (!expected || value != *expected)
            std::abort();
    } catch (const numbers::EConvertError& error) {
        if (expected || error.message() != u"''" + text + u"'' is not a valid integer value")
            std::abort();
    }
    return 0;
}
