// SPDX-License-Identifier: MIT
#pragma once

namespace kestrival::toolkit {

// The decimal separator of the user's regional settings, read afresh on every
// call: the numeric locale's separator on POSIX systems (the process locale,
// as setlocale(LC_ALL, "") made it), the user's setting on Windows. A
// separator longer than one character, or one outside ASCII, gives ".".
char16_t currentDecimalSeparator();

} // namespace kestrival::toolkit
