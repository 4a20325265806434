// SPDX-License-Identifier: MIT
#include "numbers/decimal_separator.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <clocale>
#include <cstring>
#include <cwchar>
#include <locale.h>
#endif

namespace kestrival::numbers {

char16_t decimalSeparatorOf(std::u16string_view setting)
{
    if (setting.size() == 1 && (setting[0] < 0xD800 || setting[0] > 0xDFFF))
        return setting[0];
    return u'.';
}

namespace {

#ifndef _WIN32
// Appends a code point as UTF-16.
void appendUtf16(std::u16string& text, char32_t point)
{
    if (point < 0x10000) {
        text.push_back(static_cast<char16_t>(point));
    } else {
        point -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
    }
}

// The numeric locale's decimal separator as UTF-16. The separator is written
// in the numeric locale's encoding, which may not be the character type
// locale's, so it is decoded in a character type locale of the same name.
// Bytes that do not decode make a setting of more than one character.
std::u16string numericLocaleSeparator()
{
    const char* point = std::localeconv()->decimal_point;
    if (!point)
        return {};
    const std::size_t bytes = std::strlen(point);
    std::u16string setting;
    const char* name = std::setlocale(LC_NUMERIC, nullptr);
    locale_t numeric = name ? newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr)) : nullptr;
    const locale_t previous = numeric ? uselocale(numeric) : nullptr;
    std::mbstate_t state{};
    for (std::size_t at = 0; at < bytes;) {
        wchar_t point32 = 0;
        const std::size_t used = std::mbrtowc(&point32, point + at, bytes - at, &state);
        if (used == 0 || used > bytes - at) {
            setting.assign(2, u'?');
            break;
        }
        appendUtf16(setting, static_cast<char32_t>(point32));
        at += used;
    }
    if (numeric) {
        uselocale(previous);
        freelocale(numeric);
    }
    return setting;
}
#endif

} // namespace

char16_t currentDecimalSeparator()
{
#ifdef _WIN32
    // The user's setting holds up to three characters and the null.
    wchar_t separator[8] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    if (length <= 0)
        return u'.';
    // The length counts the terminating null.
    return decimalSeparatorOf(
        std::u16string_view(reinterpret_cast<const char16_t*>(separator), static_cast<std::size_t>(length - 1)));
#else
    return decimalSeparatorOf(numericLocaleSeparator());
#endif
}

} // namespace kestrival::numbers
