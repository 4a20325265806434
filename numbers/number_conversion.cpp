// SPDX-License-Identifier: MIT
#include "numbers/number_conversion.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#ifdef __GLIBC__
#include <clocale>
#include <locale.h>
#endif

namespace kestrival::numbers {

namespace {

// The value of a plain "<digits>e<exponent>", whatever the process's
// locale. glibc's strtold reads the locale's decimal point even where the
// text has none, and stops on an assertion where that point is empty: it
// reads in the "C" locale here. Windows' C libraries read only the point,
// which such a text does not hold.
long double plainValue(const char* text)
{
#ifdef __GLIBC__
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (c)
        return strtold_l(text, nullptr, c);
#endif
    return std::strtold(text, nullptr);
}

constexpr char16_t kBlank = u' ';

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int hexValue(char16_t c)
{
    if (isDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

[[noreturn]] void reject(std::u16string_view before, std::u16string_view text, std::u16string_view after)
{
    std::u16string message;
    message.reserve(before.size() + text.size() + after.size());
    message.append(before).append(text).append(after);
    throw EConvertError(std::move(message), before.size(), text.size());
}

[[noreturn]] void rejectInteger(std::u16string_view text) { reject(u"''", text, u"'' is not a valid integer value"); }

[[noreturn]] void rejectFloat(std::u16string_view text)
{
    reject(u"'", text, u"' is not a valid floating point value");
}

// The significant digits of a decimal number, kept to a fixed length. A number
// is 0.d1d2d3... x 10^magnitude; digits past the kept ones only matter through
// whether any of them is non-zero.
class SignificantDigits
{
public:
    static constexpr std::size_t kKept = 48;

    void push(char16_t digit)
    {
        if (m_count == 0 && digit == u'0')
            return;
        if (m_count < kKept)
            m_digits[m_count] = static_cast<char>(digit);
        else if (digit != u'0')
            m_inexact = true;
        ++m_count;
    }

    std::size_t count() const { return m_count; }
    std::string_view kept() const { return {m_digits.data(), std::min(m_count, kKept)}; }
    bool inexact() const { return m_inexact; }

private:
    std::array<char, kKept> m_digits{};
    std::size_t m_count = 0;
    bool m_inexact = false;
};

// The smallest value that rounds to infinity in the 80-bit extended format:
// the midpoint (2^65 - 1) * 2^16319 between its largest finite value and
// 2^16384, which has 4933 digits before the point. Its leading digits follow.
constexpr std::string_view kOverflowDigits = "118973149535723176505351158982948866796625400469";
constexpr long long kOverflowMagnitude = 4933;
static_assert(kOverflowDigits.size() == SignificantDigits::kKept);

// Whether 0.<digits> x 10^magnitude reaches the overflow threshold. Inputs that
// agree with the threshold on every kept digit count as reaching it when any
// digit beyond is non-zero, an error far below one unit in the last place.
bool overflowsExtended(const SignificantDigits& digits, long long magnitude)
{
    if (digits.count() == 0 || magnitude < kOverflowMagnitude)
        return false;
    if (magnitude > kOverflowMagnitude)
        return true;
    const std::string_view kept = digits.kept();
    for (std::size_t i = 0; i < kOverflowDigits.size(); ++i) {
        const char digit = i < kept.size() ? kept[i] : '0';
        if (digit != kOverflowDigits[i])
            return digit > kOverflowDigits[i];
    }
    return digits.inexact();
}

long double valueOf(const SignificantDigits& digits, long long magnitude, bool negative)
{
    if (digits.count() == 0)
        return negative ? -0.0L : 0.0L;
    // "<kept digits>[1]e<exponent>", read without the process's locale. The
    // trailing 1 keeps the rounding direction of the digits that were
    // dropped.
    std::string reduced(digits.kept());
    if (digits.inexact())
        reduced.push_back('1');
    reduced.push_back('e');
    reduced.append(std::to_string(magnitude - static_cast<long long>(reduced.size() - 1)));
    const long double value = plainValue(reduced.c_str());
    return negative ? -value : value;
}

// Moves i past the leading blanks and a sign, if one follows them; whether
// that sign is a minus.
bool skipBlanksAndSign(std::u16string_view text, std::size_t& i)
{
    while (i < text.size() && text[i] == kBlank)
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        return text[i++] == u'-';
    return false;
}

} // namespace

EConvertError::EConvertError(std::u16string message, std::size_t quoteStart, std::size_t quoteLength)
    : std::runtime_error(toUtf8(message))
    , m_message(std::move(message))
    , m_quoteStart(std::min(quoteStart, m_message.size()))
    , m_quoteLength(std::min(quoteLength, m_message.size() - m_quoteStart))
{ }

std::int32_t StrToInt(std::u16string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    const bool negative = skipBlanksAndSign(text, i);
    if (i == n)
        rejectInteger(text);

    const bool hexadecimal = text[i] == u'$' || text[i] == u'x' || text[i] == u'X'
        || (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X'));
    if (hexadecimal) {
        i += text[i] == u'0' ? 2 : 1;
        if (i == n)
            rejectInteger(text);
        std::uint32_t pattern = 0;
        int significant = 0;
        for (; i < n; ++i) {
            const int digit = hexValue(text[i]);
            if (digit < 0)
                rejectInteger(text);
            if (significant > 0 || digit != 0) {
                if (++significant > 8)
                    rejectInteger(text);
                pattern = pattern << 4 | static_cast<std::uint32_t>(digit);
            }
        }
        // Two's-complement negation on the pattern: "-$80000000" stays the
        // most negative value, as the 32-bit pattern says.
        if (negative)
            pattern = 0u - pattern;
        return static_cast<std::int32_t>(pattern);
    }

    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        if (!isDigit(text[i]))
            rejectInteger(text);
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - u'0');
        if (magnitude > limit)
            rejectInteger(text);
    }
    // The digit loop ran at least once: an empty number was rejected above.
    return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

long double StrToFloat(std::u16string_view text, char16_t decimalSeparator)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    const bool negative = skipBlanksAndSign(text, i);

    const std::size_t mantissaStart = i;
    SignificantDigits digits;
    long long fractionDigits = 0;
    for (; i < n && isDigit(text[i]); ++i)
        digits.push(text[i]);
    if (i < n && text[i] == decimalSeparator) {
        for (++i; i < n && isDigit(text[i]); ++i, ++fractionDigits)
            digits.push(text[i]);
    }
    if (i == mantissaStart)
        rejectFloat(text);

    long long exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        for (; i < n && isDigit(text[i]); ++i) {
            if (exponent >= 500)
                rejectFloat(text);
            exponent = exponent * 10 + (text[i] - u'0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    while (i < n && text[i] == kBlank)
        ++i;
    if (i != n)
        rejectFloat(text);

    const auto wholeMagnitude = static_cast<long long>(digits.count());
    const long long magnitude = wholeMagnitude + exponent - fractionDigits;
    if (overflowsExtended(digits, wholeMagnitude) || overflowsExtended(digits, magnitude))
        rejectFloat(text);
    return valueOf(digits, magnitude, negative);
}

std::string toUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            const bool paired = c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
            if (paired) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | c >> 18));
            out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace kestrival::numbers
