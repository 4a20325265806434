// SPDX-License-Identifier: MIT
#include "fuzz/fuzz_text.h"
#include "toolkit/number_conversion.h"

#include <cmath>
#include <cstdlib>
#include <string>

using namespace kestrival::toolkit;

namespace {

// The outcome for one separator: accepted, or rejected with the exact message.
bool accepts(const std::u16string& text, char16_t separator)
{
    try {
        const long double value = StrToFloat(text, separator);
        if (!std::isfinite(value))
            std::abort();
        return true;
    } catch (const EConvertError& error) {
        if (error.message() != u"'" + text + u"' is not a valid floating point value")
            std::abort();
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = fuzzText(data, size);
    // Swapping "." and "," in the text and in the separator changes nothing.
    std::u16string swapped = text;
    for (char16_t& c : swapped)
        c = c == u'.' ? u',' : c == u',' ? u'.' : c;
    if (accepts(text, u'.') != accepts(swapped, u','))
        std::abort();
    return 0;
}
