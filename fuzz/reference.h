// SPDX-License-Identifier: MIT
#pragma once

// Reference readers for the fuzzers: the number grammars written out again,
// plainly and separately from toolkit/, so that a fuzzer can tell a wrong
// answer from a right one and not only a crash.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrival::fuzz {

inline bool isDecimal(char16_t c) { return c >= u'0' && c <= u'9'; }

// The value of a hexadecimal digit in either case, or -1: its place in a
// list of the digits, where numbers/ computes it.
inline int hexValue(char16_t c)
{
    constexpr std::u16string_view lower = u"0123456789abcdef", upper = u"0123456789ABCDEF";
    const std::size_t at = std::min(lower.find(c), upper.find(c));
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

// The integer a rank text stands for, or nothing when it is rejected.
inline std::optional<std::int32_t> referenceInt(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    const std::u16string_view rest = text.substr(i);
    const bool hex = rest.starts_with(u"$") || rest.starts_with(u"x") || rest.starts_with(u"X")
        || rest.starts_with(u"0x") || rest.starts_with(u"0X");
    std::u16string_view digits = hex ? rest.substr(rest[0] == u'0' ? 2 : 1) : rest;
    if (digits.empty())
        return std::nullopt;
    for (char16_t c : digits) {
        if (hex ? hexValue(c) < 0 : !isDecimal(c))
            return std::nullopt;
    }
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove_prefix(1);
    if (hex) {
        if (digits.size() > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (char16_t c : digits)
            pattern = pattern * 16 + static_cast<std::uint32_t>(hexValue(c));
        // Two's complement: "-" negates the pattern, wrapping at 32 bits.
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    if (digits.size() > 10)
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (char16_t c : digits)
        magnitude = magnitude * 10 + (c - u'0');
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

enum class Verdict { Accept, Reject, Either };

// Whether 0.<significant> x 10^magnitude reaches the extended format's
// overflow threshold, 1.18973149535723176505e4932 to twenty-one digits (the
// largest finite value is ...502e4932). Texts that agree with the threshold
// in all twenty-one digits are too close to call here: Either.
inline Verdict referenceOverflow(std::u16string_view significant, long long magnitude)
{
    if (significant.empty() || magnitude < 4933)
        return Verdict::Accept;
    if (magnitude > 4933)
        return Verdict::Reject;
    constexpr std::u16string_view threshold = u"118973149535723176505";
    const std::u16string_view leading = significant.substr(0, threshold.size());
    const int order = leading.compare(threshold.substr(0, leading.size()));
    if (order != 0)
        return order > 0 ? Verdict::Reject : Verdict::Accept;
    return leading.size() < threshold.size() ? Verdict::Accept : Verdict::Either;
}

// Whether a percentage text is a number, with the given decimal separator.
inline Verdict referenceFloat(std::u16string_view text, char16_t separator)
{
    std::size_t i = 0;
    const auto at = [&text, &i](char16_t c) { return i < text.size() && text[i] == c; };
    while (at(u' '))
        ++i;
    if (at(u'+') || at(u'-'))
        ++i;
    std::u16string digits; // every mantissa digit, the separator left out
    std::size_t wholeDigits = 0;
    bool mantissa = false;
    while (i < text.size() && isDecimal(text[i])) {
        digits += text[i++];
        ++wholeDigits;
        mantissa = true;
    }
    if (at(separator)) {
        ++i;
        mantissa = true;
        while (i < text.size() && isDecimal(text[i]))
            digits += text[i++];
    }
    if (!mantissa)
        return Verdict::Reject;
    long long exponent = 0;
    if (at(u'e') || at(u'E')) {
        ++i;
        bool negativeExponent = false;
        if (at(u'+') || at(u'-'))
            negativeExponent = text[i++] == u'-';
        // A digit is taken only while the exponent so far is below 500.
        while (i < text.size() && isDecimal(text[i])) {
            if (exponent >= 500)
                return Verdict::Reject;
            exponent = exponent * 10 + (text[i++] - u'0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    while (at(u' '))
        ++i;
    if (i != text.size())
        return Verdict::Reject;

    // The digits as one whole number, and the value itself.
    const std::size_t firstSignificant = digits.find_first_not_of(u'0');
    if (firstSignificant == std::u16string::npos)
        return Verdict::Accept; // zero
    const std::u16string_view significant = std::u16string_view(digits).substr(firstSignificant);
    const auto wholeNumber = static_cast<long long>(significant.size());
    const long long valueMagnitude
        = static_cast<long long>(wholeDigits) - static_cast<long long>(firstSignificant) + exponent;
    const Verdict whole = referenceOverflow(significant, wholeNumber);
    const Verdict value = referenceOverflow(significant, valueMagnitude);
    if (whole == Verdict::Reject || value == Verdict::Reject)
        return Verdict::Reject;
    if (whole == Verdict::Either || value == Verdict::Either)
        return Verdict::Either;
    return Verdict::Accept;
}

} // namespace kestrival::fuzz
