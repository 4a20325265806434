// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace kestrival::numbers {

// The text the default error display shows for an error message: the message
// with a full stop appended when it is not empty and its last code unit is
// above that of ".".
std::u16string withFullStop(std::u16string message);

} // namespace kestrival::numbers
