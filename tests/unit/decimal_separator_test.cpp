// SPDX-License-Identifier: MIT
#include "numbers/decimal_separator.h"
#include "numbers/error_text.h"
#include "numbers/number_conversion.h"
#include "tests/support/lacking.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using kestrival::numbers::currentDecimalSeparator;
using kestrival::numbers::decimalSeparatorOf;
using kestrival::numbers::StrToFloat;
using kestrival::numbers::toUtf8;

TEST(DecimalSeparator, IsTheSettingsOneCharacterOrAPoint)
{
    struct Row
    {
        std::u16string setting;
        char16_t separator;
    };
    const Row rows[] = {
        {u".", u'.'},
        {u",", u','},
        {u"\u066B", u'\u066B'}, // Arabic decimal separator, two bytes in UTF-8
        {u"\u00B7", u'\u00B7'}, // middle dot, two bytes
        {u"\u2396", u'\u2396'}, // decimal separator key symbol, three bytes
        {u"", u'.'},
        {u"..", u'.'},
        {u",,", u'.'},
        {u"\u066B\u066B\u066B", u'.'}, // three characters, as a Windows setting may hold
        {u"a,b", u'.'},
        {u"\U0001D7CE", u'.'}, // one character, two code units
        {u"\xD835", u'.'}, // a lone surrogate is no character
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(toUtf8(row.setting));
        EXPECT_EQ(decimalSeparatorOf(row.setting), row.separator);
    }
}

#ifndef _WIN32
// The numeric locale's separator, read as characters: a comma, the Arabic
// separator (two bytes in UTF-8) and the point, each taken by the
// conversion that follows.
TEST(DecimalSeparator, IsReadFromTheNumericLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    struct Row
    {
        const char* locale;
        char16_t separator;
        std::u16string number;
    };
    const Row rows[] = {
        {"C", u'.', u"1.5"},
        {"de_DE.UTF-8", u',', u"1,5"},
        {"ps_AF.UTF-8", u'\u066B', u"1\u066B5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        if (!std::setlocale(LC_NUMERIC, row.locale)) {
            std::setlocale(LC_NUMERIC, previous.c_str());
            KESTRIVAL_GLACKING("the locale " << row.locale << " is not installed (scripts/test makes it when CI=true)");
        }
        const char16_t separator = currentDecimalSeparator();
        EXPECT_EQ(separator, row.separator);
        EXPECT_EQ(StrToFloat(row.number, separator), 1.5L);
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}
#endif
