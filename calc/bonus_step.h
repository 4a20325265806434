// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>

namespace kestrival::calc {

// The six bonus boxes and the four percentage fields, as the window holds
// them. ticks[0] is sCheckBox1 ... ticks[5] is sCheckBox6; the texts are the
// fields' whole texts, untrimmed.
struct BonusInputs
{
    std::array<bool, 6> ticks{};
    std::u16string sEdit3 = u"0";
    std::u16string sEdit4 = u"0";
    std::u16string sEdit5 = u"0";
    std::u16string sEdit6 = u"0";
};

// Checks the percentage texts that the ticked combination calls for, in the
// order sEdit4, sEdit3, sEdit5, sEdit6, each with StrToFloat and the given
// separator. The values are not used; the step yields nothing and throws
// EConvertError for the first listed text that is not a number.
void runBonusStep(const BonusInputs& inputs, char16_t decimalSeparator);

} // namespace kestrival::calc
