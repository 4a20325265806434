// SPDX-License-Identifier: MIT
#include "fuzz/fuzz_text.h"
#include "toolkit/number_conversion.h"

#include <charconv>
#include <cstdlib>
#include <string>

using namespace kestrival::toolkit;

namespace {

// What an accepted text must mean, worked out independently with from_chars.
std::int64_t expectedValue(const std::u16string& text)
{
    std::size_t i = text.find_first_not_of(u' ');
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-')
        negative = text[i++] == u'-';
    int base = 10;
    if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X') {
        base = 16;
        i += 1;
    } else if (text.compare(i, 2, u"0x") == 0 || text.compare(i, 2, u"0X") == 0) {
        base = 16;
        i += 2;
    }
    const std::string digits(text.begin() + static_cast<std::ptrdiff_t>(i), text.end());
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (error != std::errc() || end != digits.data() + digits.size())
        std::abort();
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFu)
            std::abort();
        const std::uint32_t pattern = negative ? 0u - std::uint32_t(magnitude) : std::uint32_t(magnitude);
        return static_cast<std::int32_t>(pattern);
    }
    return negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string text = fuzzText(data, size);
    try {
        const std::int32_t value = StrToInt(text);
        if (value != expectedValue(text))
            std::abort();
    } catch (const EConvertError& error) {
        if (error.message() != u"''" + text + u"'' is not a valid integer value")
            std::abort();
    }
    return 0;
}
