// SPDX-License-Identifier: MIT
#include "toolkit/decimal_separator.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <clocale>
#include <cstring>
#endif

namespace kestrival::toolkit {

char16_t currentDecimalSeparator()
{
#ifdef _WIN32
    wchar_t separator[8] = {};
    // Returns 0 on failure, which the length test below also turns away; "," gives 2.
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    // The length counts the terminating null.
    if (length == 2 && separator[0] < 0x80)
        return static_cast<char16_t>(separator[0]);
#else
    const char* separator = std::localeconv()->decimal_point;
    // Counts bytes, so a multibyte UTF-8 separator falls through to "."; without the cast, a byte
    // from 0x80 up would be negative where char is signed and pass.
    if (separator && std::strlen(separator) == 1 && static_cast<unsigned char>(separator[0]) < 0x80)
        return static_cast<char16_t>(separator[0]);
#endif
    return u'.';
}

} // namespace kestrival::toolkit
