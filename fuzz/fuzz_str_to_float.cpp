// SPDX-License-Identifier: MIT
#include "fuzz/fuzz_text.h"
#include "fuzz/reference.h"
#include "numbers/number_conversion.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace kestrival;

namespace {

bool accepts(const std::u16string& text, char16_t separator)
{
    try {
        const long double value = numbers::StrToFloat(text, separator);
        if (std::isnan(value))
            std::abort();
        return true;
    } catch (const numbers::EConvertError& error) {
        if (error.message() != u"'" + text + u"' is not a valid floating point value")
            std::abort();
        return false;
    }
}

} // namespace

// StrToFloat must accept exactly what the reference reader of the grammar
// accepts, with either separator; texts within a hair of the overflow
// threshold may go either way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = fuzzText(data, size);
    for (char16_t separator : {u'.', u','}) {
        const fuzz::Verdict expected = fuzz::referenceFloat(text, separator);
        const bool accepted = accepts(text, separator);
        if (expected != fuzz::Verdict::Either && accepted != (expected == fuzz::Verdict::Accept))
            std::abort();
    }
    return 0;
}
