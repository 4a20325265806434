// SPDX-License-Identifier: MIT
#include "numbers/error_text.h"
#include "numbers/number_conversion.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using kestrival::numbers::EConvertError;
using kestrival::numbers::StrToFloat;
using kestrival::numbers::StrToInt;
using kestrival::numbers::toUtf8;
using kestrival::numbers::withFullStop;

namespace {

// Runs a conversion and returns the message it failed with, or "" when the
// text passed.
template<typename Conversion>
std::u16string rejectionOf(Conversion convert)
{
    try {
        convert();
    } catch (const EConvertError& error) {
        // Other exception types are not caught here, so they fail the test by themselves.
        return error.message();
    }
    return {};
}

std::u16string repeated(char16_t c, std::size_t count) { return std::u16string(count, c); }

} // namespace

TEST(StrToInt, AcceptsDecimalAndHexadecimalForms)
{
    struct Row
    {
        std::u16string text;
        std::int32_t value;
    };
    // Decimal values must fit the signed range, while hexadecimal digits fill a 32-bit pattern
    // that is read as signed and then negated if a minus sign came first. So 0XFFFFFFFF is -1 and
    // -$FFFFFFFF is 1, and -0x80000000 stays INT_MIN because its negation wraps around.
    const Row rows[] = {
        {u"0", 0},
        {u"   42", 42},
        {u"+7", 7},
        {u"-0", 0},
        {u"007", 7},
        {u"2147483647", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"+000000000002147483647", INT_MAX},
        {u"$FA", 250},
        {u"x1f", 31},
        {u"X10", 16},
        {u"0x7fffffff", INT_MAX},
        {u"0XFFFFFFFF", -1},
        {u"$80000000", INT_MIN},
        {u"-$1", -1},
        {u"-$FFFFFFFF", 1},
        {u"-0x80000000", INT_MIN},
        {u"$00000000000FA", 250},
        {u" -x0", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(toUtf8(row.text));
        EXPECT_EQ(StrToInt(row.text), row.value);
    }
}

TEST(StrToInt, RejectsEverythingElseQuotingTheText)
{
    // Spaces may lead, but not trail or follow the sign, and a tab does not count as a space. Two
    // decimal rows go one past each end of the range. $123456789 has nine significant digits where
    // 32 bits hold eight, and 00x1 fails because the prefix takes a single zero.
    const std::u16string rows[] = {
        u"",
        u"   ",
        u"12 ",
        u"\t12",
        u"- 12",
        u"+",
        u"+-1",
        u"1 000",
        u"1,000",
        u"1.5",
        u"1e3",
        u"2147483648",
        u"-2147483649",
        u"99999999999999999999999",
        u"$",
        u"x",
        u"0x",
        u"-0X",
        u"$123456789",
        u"0x-1",
        u"$G",
        u"00x1",
        u"12a",
        u"\uFF11\uFF12", // full-width digits
        u"\u0661", // Arabic-Indic digit one
    };
    for (const std::u16string& text : rows) {
        SCOPED_TRACE(toUtf8(text));
        // Integer messages put two apostrophes on each side of the text, floating point messages
        // one. The text between them is unchanged, spaces and tabs included.
        EXPECT_EQ(rejectionOf([&] { StrToInt(text); }), u"''" + text + u"'' is not a valid integer value");
    }
    EXPECT_EQ(rejectionOf([] { StrToInt(u""); }), u"'''' is not a valid integer value");
}

TEST(StrToFloat, AcceptsTheNumberForms)
{
    // Exponent digits are taken while the number so far is below 500: 4932 passes through 493 and
    // still takes its 2. The digits of the last row make 10^4931, which the format can hold before
    // the exponent brings it back to 1.
    const std::u16string rows[] = {
        u"0",
        u"5.",
        u".5",
        u".",
        u"-20",
        u"250",
        u" 12 ",
        u"+.5e-3",
        u"1e",
        u"1E+",
        u"1e499",
        u"1e-499",
        u"1e0500", // the exponent reaches 500 only with its last digit
        u"1e00000000000000000000499",
        u"1e4932",
        u"1.189731495357231765e4932",
        u"-1.189731495357231765e4932",
        u"0.0000000000000000000000000000000000001e-499", // too small for the format
        u"1" + repeated(u'0', 4931) + u"e-4931",
    };
    for (const std::u16string& text : rows) {
        SCOPED_TRACE(toUtf8(text));
        EXPECT_EQ(rejectionOf([&] { StrToFloat(text, u'.'); }), u"");
    }
}

TEST(StrToFloat, RejectsEverythingElseQuotingTheText)
{
    // 1e4933 fails for another reason than 1e5000: 493 is below 500, so the last digit is taken
    // and the value itself is too large. Spaces may trail a number but not split it.
    const std::u16string rows[] = {
        u"",
        u" ",
        u"-",
        u"+-1",
        u"e5",
        u"\t1",
        u"1\t",
        u"1,5",
        u"1 000",
        u"1.2.3",
        u"1e5000", // a digit is left over once the exponent reached 500
        u"1e-5000",
        u"1e500 0",
        u"1e4933",
        u"1.19e4932",
        u"1.18973149535723176506e4932", // just above where the format overflows
        u"1" + repeated(u'0', 4933) + u"e-4933", // a value of 1, but its digits overflow as a whole number
        u"\uFF11",
        u"1\u00A0",
        u"x",
    };
    for (const std::u16string& text : rows) {
        SCOPED_TRACE(toUtf8(text));
        EXPECT_EQ(rejectionOf([&] { StrToFloat(text, u'.'); }), u"'" + text + u"' is not a valid floating point value");
    }
}

TEST(StrToFloat, TakesTheGivenDecimalSeparatorOnly)
{
    EXPECT_EQ(StrToFloat(u"1,5", u','), 1.5L);
    EXPECT_EQ(StrToFloat(u"-2,25e1", u','), -22.5L);
    EXPECT_NE(rejectionOf([] { StrToFloat(u"1.5", u','); }), u"");
    EXPECT_EQ(StrToFloat(u"1.5", u'.'), 1.5L);
    EXPECT_NE(rejectionOf([] { StrToFloat(u"1,5", u'.'); }), u"");
}

TEST(StrToFloat, ReadsTheValue)
{
    EXPECT_EQ(StrToFloat(u" 12 ", u'.'), 12.0L);
    EXPECT_EQ(StrToFloat(u"-.25E2", u'.'), -25.0L);
    // The 57 zeros and 125 fill 60 decimal places, so the text means 125 x 10^-60 x 10^57 = 0.125.
    // Plain equality works because binary floating point holds 0.125 exactly.
    EXPECT_EQ(StrToFloat(u"0.000000000000000000000000000000000000000000000000000000000125e57", u'.'), 0.125L);
    EXPECT_EQ(StrToFloat(u".", u'.'), 0.0L);
}

// Texts of ten million characters: each of these takes a few milliseconds
// when the conversion is linear and would not finish when it is quadratic.
TEST(Conversions, HandleTextsOfTenMillionCharacters)
{
    constexpr std::size_t kLength = 10'000'000;
    EXPECT_EQ(StrToInt(repeated(u'0', kLength) + u"7"), 7);
    EXPECT_EQ(StrToInt(u"$" + repeated(u'0', kLength) + u"FF"), 255);
    EXPECT_EQ(StrToInt(repeated(u' ', kLength) + u"-5"), -5);
    EXPECT_NE(rejectionOf([&] { StrToInt(repeated(u'9', kLength)); }), u"");
    // The 1 stands ten million and one places after the point, far below the smallest long double,
    // and must give zero instead of an error.
    EXPECT_EQ(StrToFloat(u"0." + repeated(u'0', kLength) + u"1", u'.'), 0.0L);
    EXPECT_EQ(StrToFloat(repeated(u' ', kLength) + u"2.5" + repeated(u' ', kLength), u'.'), 2.5L);
    const std::u16string huge = u"1" + repeated(u'0', kLength);
    EXPECT_EQ(rejectionOf([&] { StrToFloat(huge, u'.'); }), u"'" + huge + u"' is not a valid floating point value");
}

TEST(ErrorText, AppendsAFullStopAfterCharactersAboveIt)
{
    struct Row
    {
        std::u16string message;
        std::u16string shown;
    };
    // The last character is compared by its code with the full stop, 0x2E: a hyphen (0x2D) lies
    // below and gets nothing, a slash (0x2F) lies above and gets a stop. An empty message stays
    // empty.
    const Row rows[] = {
        {u"", u""},
        {u"'x' is not a valid floating point value", u"'x' is not a valid floating point value."},
        {u"ends.", u"ends."},
        {u"ends-", u"ends-"},
        {u"ends/", u"ends/."},
        {u"Ошибка", u"Ошибка."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(toUtf8(row.message));
        EXPECT_EQ(withFullStop(row.message), row.shown);
    }
}

TEST(Utf8, EncodesPairsAndReplacesUnpairedSurrogates)
{
    EXPECT_EQ(toUtf8(u"A\u0420\u20AC"), "A\xD0\xA0\xE2\x82\xAC");
    EXPECT_EQ(toUtf8(u"\U0001F680"), "\xF0\x9F\x9A\x80");
    // Each unpaired half becomes U+FFFD, the bytes EF BF BD. The x after the high surrogate must
    // survive and not be swallowed as its partner.
    EXPECT_EQ(toUtf8(std::u16string{char16_t(0xD800), u'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(toUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
    // The 2 and 1 are the start and length of the quoted text, which follows two apostrophes. The
    // std::string on the right makes this compare contents, not pointers.
    EXPECT_EQ(EConvertError(u"''\u0420'' is not a valid integer value", 2, 1).what(),
              std::string("''\xD0\xA0'' is not a valid integer value"));
}

TEST(EConvertError, KnowsWhereItQuotesTheText)
{
    const auto errorFor = [](const std::u16string& text) {
        try {
            StrToInt(text);
        } catch (const EConvertError& error) {
            return error;
        }
        // Reached when StrToInt accepts the text: there is no error to return, so the exception
        // ends the test.
        throw std::logic_error("accepted");
    };
    const EConvertError small = errorFor(u"ab\ncd");
    EXPECT_EQ(small.message().substr(small.quoteStart(), small.quoteLength()), u"ab\ncd");
    const std::u16string text(10'000'000, u'9'); // NOLINT(bugprone-string-constructor)
    const EConvertError huge = errorFor(text);
    // The 33 is two apostrophes on each side plus the 29 characters of " is not a valid integer
    // value".
    EXPECT_EQ(huge.message().size(), 10'000'000u + 33u);
    EXPECT_EQ(huge.quoteStart(), 2u);
    EXPECT_EQ(huge.message().substr(huge.quoteStart(), huge.quoteLength()), text);
}
