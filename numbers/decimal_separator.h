// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace kestrival::numbers {

// The decimal separator that a regional setting gives: the setting's one
// character, or "." where the setting is empty or longer than one
// character. A character is one UTF-16 code unit, as the conversions take
// the separator; a setting that is one character outside the Basic
// Multilingual Plane (two code units) gives ".", as no separator in use is
// one.
char16_t decimalSeparatorOf(std::u16string_view setting);

// The decimal separator of the user's regional settings, read afresh on every
// call: the numeric locale's separator on POSIX systems (the process locale,
// as setlocale(LC_ALL, "") made it, decoded in that locale's own encoding),
// the user's setting on Windows; decimalSeparatorOf() applied to it.
char16_t currentDecimalSeparator();

} // namespace kestrival::numbers
