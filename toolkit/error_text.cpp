// SPDX-License-Identifier: MIT
#include "toolkit/error_text.h"

namespace kestrival::toolkit {

// Works on its own copy of the message; an empty one comes back empty.
std::u16string withFullStop(std::u16string message)
{
    if (!message.empty() && message.back() > u'.')
        message.push_back(u'.');
    return message;
}

} // namespace kestrival::toolkit
