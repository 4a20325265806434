// SPDX-License-Identifier: MIT
#pragma once

#include "calc/bonus_controls.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kestrival::tests {

// Which percentage fields the bonus step converts, for each of the 64
// combinations of ticks, written out from the rule table of the bonus
// options and not from the program's own table. ticks is sCheckBox1 first,
// "1" for ticked; fields lists the fields by number (4 for sEdit4) in the
// order they are converted, "" for none.
struct ExpectedBonusRow
{
    std::string_view ticks;
    std::string_view fields;
};

inline constexpr std::array<ExpectedBonusRow, 64> kExpectedBonusFields{{
    {"111111", "4 3 5 6"}, {"111110", "4 5"},   {"111101", "4 5 6"}, {"111100", "4 5"},     {"111011", "4 3 5 6"},
    {"111010", "4 5"},     {"111001", "4 3 5"}, {"111000", "4 5"},   {"110111", "4 3 5 6"}, {"110110", "4 3 5"},
    {"110101", "4 3 5 6"}, {"110100", "4 3 5"}, {"110011", ""},      {"110010", ""},        {"110001", ""},
    {"110000", ""},        {"101111", "4 3 6"}, {"101110", "3"},     {"101101", "4 3 6"},   {"101100", ""},
    {"101011", "4 3 6"},   {"101010", "4 3 5"}, {"101001", "4 3 6"}, {"101000", "4 3 5"},   {"100111", "4 3 6"},
    {"100110", ""},        {"100101", "3 6"},   {"100100", ""},      {"100011", "4 3 6"},   {"100010", "4 3 6"},
    {"100001", "4 3 6"},   {"100000", "4 3 6"}, {"011111", ""},      {"011110", ""},        {"011101", ""},
    {"011100", ""},        {"011011", ""},      {"011010", ""},      {"011001", ""},        {"011000", ""},
    {"010111", ""},        {"010110", ""},      {"010101", ""},      {"010100", ""},        {"010011", ""},
    {"010010", ""},        {"010001", ""},      {"010000", ""},      {"001111", ""},        {"001110", ""},
    {"001101", ""},        {"001100", ""},      {"001011", ""},      {"001010", ""},        {"001001", ""},
    {"001000", ""},        {"000111", ""},      {"000110", ""},      {"000101", ""},        {"000100", ""},
    {"000011", ""},        {"000010", ""},      {"000001", ""},      {"000000", ""},
}};

// The percentage that the window's field of that number holds ('4' for
// sEdit4), looked up in the program's table of the bonus controls.
inline calc::Percentage percentageInField(char number)
{
    const char control[] = {'s', 'E', 'd', 'i', 't', number, '\0'};
    const auto row
        = std::find_if(calc::kBonusControls.begin(), calc::kBonusControls.end(),
                       [&control](const calc::BonusControl& candidate) { return candidate.control == control; });
    return calc::Percentage(row->index);
}

} // namespace kestrival::tests
