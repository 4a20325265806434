// SPDX-License-Identifier: MIT
#include "numbers/error_text.h"

namespace kestrival::numbers {

std::u16string withFullStop(std::u16string message)
{
    // The empty test comes first, since back() on an empty string is undefined.
    if (!message.empty() && message.back() > u'.')
        message.push_back(u'.');
    return message;
}

} // namespace kestrival::numbers
