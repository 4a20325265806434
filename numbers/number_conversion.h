// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrival::numbers {

// The conversion error. Its message quotes the rejected text exactly as it
// was given; message() is the UTF-16 text a user sees, what() the same text
// in UTF-8 (unpaired surrogates become U+FFFD there).
class EConvertError : public std::runtime_error
{
public:
    // The rejected text stands at [quoteStart, quoteStart + quoteLength) of
    // the message.
    EConvertError(std::u16string message, std::size_t quoteStart, std::size_t quoteLength);

    const std::u16string& message() const noexcept { return m_message; }
    std::size_t quoteStart() const noexcept { return m_quoteStart; }
    std::size_t quoteLength() const noexcept { return m_quoteLength; }

private:
    std::u16string m_message;
    std::size_t m_quoteStart;
    std::size_t m_quoteLength;
};

// Converts a whole text to a 32-bit signed integer, or throws EConvertError
// with "''<text>'' is not a valid integer value".
//
// Accepted, left to right: blanks (U+0020 only); at most one "+" or "-";
// either decimal digits whose signed value lies in the 32-bit range, or one of
// the prefixes "$", "x", "X", "0x", "0X" followed by hexadecimal digits with
// at most eight significant ones, read as a 32-bit two's-complement pattern
// that a "-" then negates; and then the end of the text. Nothing is trimmed.
// Linear in the length of the text, with no allocation on success.
std::int32_t StrToInt(std::u16string_view text);

// Converts a whole text to a floating-point number, or throws EConvertError
// with "'<text>' is not a valid floating point value".
//
// Accepted, left to right: blanks (U+0020 only); at most one sign; digits,
// then optionally decimalSeparator and more digits (together at least one
// character, so "5.", ".5" and the separator alone pass); optionally "E" or
// "e", a sign and digits (possibly none), where a digit is taken only while
// the exponent read so far is below 500 and a digit left over rejects the
// text; blanks; the end. No digit-group separators, and no character outside
// ASCII but the separator. A text is rejected when its value, or its digits
// read as one whole number without the separator, would round to infinity in
// the 80-bit extended format (about 1.19e4932); values too small for it pass.
//
// decimalSeparator is one UTF-16 code unit, ASCII or not
// (currentDecimalSeparator() gives the user's). The result is the value in
// the platform's long double (it may be infinite where long double is
// narrower than 80 bits; acceptance does not depend on it). Linear in the
// length of the text, with no allocation on success.
long double StrToFloat(std::u16string_view text, char16_t decimalSeparator);

// UTF-16 to UTF-8, unpaired surrogates as U+FFFD.
std::string toUtf8(std::u16string_view text);

} // namespace kestrival::numbers
