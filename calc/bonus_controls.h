// SPDX-License-Identifier: MIT
#pragma once

#include "calc/bonus_step.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace kestrival::calc {

// Where each bonus input comes from: the window's control that holds it, the
// control's caption (a box's own, or the one a field is read out by), and
// the command-line tool's option and its help.
struct BonusControl
{
    enum class Kind : std::uint8_t { Tick, Percentage };
    Kind kind;
    // A Tick or a Percentage, by kind.
    std::uint8_t index;
    std::string_view control;
    std::u16string_view caption;
    std::string_view option;
    std::u16string_view help;

    constexpr BonusControl(Tick tick, std::string_view controlName, std::u16string_view captionText,
                           std::string_view optionName, std::u16string_view helpText)
        : BonusControl(Kind::Tick, std::uint8_t(tick), controlName, captionText, optionName, helpText)
    { }
    constexpr BonusControl(Percentage percentage, std::string_view controlName, std::u16string_view captionText,
                           std::string_view optionName, std::u16string_view helpText)
        : BonusControl(Kind::Percentage, std::uint8_t(percentage), controlName, captionText, optionName, helpText)
    { }

private:
    constexpr BonusControl(Kind inputKind, std::uint8_t inputIndex, std::string_view controlName,
                           std::u16string_view captionText, std::string_view optionName, std::u16string_view helpText)
        : kind(inputKind)
        , index(inputIndex)
        , control(controlName)
        , caption(captionText)
        , option(optionName)
        , help(helpText)
    { }
};

// In the order the tool lists its options.
inline constexpr std::array<BonusControl, 10> kBonusControls{{
    {Tick::BoosterExperience, "sCheckBox1", u"Стим (опыт)", "booster-xp",
     u"Tick \"Стим (опыт)\", the experience booster."},
    {Percentage::BoosterExperience, "sEdit4", u"Стим (опыт), %", "booster-xp-percent",
     u"Percentage of the experience booster (default 0)."},
    {Tick::BoosterHonour, "sCheckBox2", u"Стим (честь)", "booster-honor",
     u"Tick \"Стим (честь)\", the honour booster."},
    {Percentage::BoosterHonour, "sEdit5", u"Стим (честь), %", "booster-honor-percent",
     u"Percentage of the honour booster (default 0)."},
    {Tick::DesignHonour, "sCheckBox3", u"Дизайн (честь +10%)", "design-honor", u"Tick \"Дизайн (честь +10%)\"."},
    {Tick::DesignExperience, "sCheckBox4", u"Дизайн (опыт +10%)", "design-xp", u"Tick \"Дизайн (опыт +10%)\"."},
    {Tick::DossierExperience, "sCheckBox5", u"Досье (Опыт)", "dossier-xp",
     u"Tick \"Досье (Опыт)\", the experience dossier."},
    {Percentage::DossierExperience, "sEdit3", u"Досье (Опыт), %", "dossier-xp-percent",
     u"Percentage of the experience dossier (default 0)."},
    {Tick::DossierHonour, "sCheckBox6", u"Досье (Честь)", "dossier-honor",
     u"Tick \"Досье (Честь)\", the honour dossier."},
    {Percentage::DossierHonour, "sEdit6", u"Досье (Честь), %", "dossier-honor-percent",
     u"Percentage of the honour dossier (default 0)."},
}};

// Each tick and each percentage has one row.
constexpr bool eachInputHasOneRow()
{
    // The six ticks, then the four percentages.
    std::array<int, 10> rows{};
    for (const BonusControl& row : kBonusControls)
        ++rows[(row.kind == BonusControl::Kind::Tick ? 0 : 6) + row.index];
    return std::ranges::all_of(rows, [](int count) { return count == 1; });
}
static_assert(eachInputHasOneRow(), "every bonus input needs exactly one row");

// The row of a tick or of a percentage; every one has a row.
constexpr const BonusControl& bonusControl(BonusControl::Kind kind, std::uint8_t index)
{
    for (const BonusControl& row : kBonusControls) {
        if (row.kind == kind && row.index == index)
            return row;
    }
    return kBonusControls.front();
}
constexpr const BonusControl& bonusControl(Tick tick)
{
    return bonusControl(BonusControl::Kind::Tick, std::uint8_t(tick));
}
constexpr const BonusControl& bonusControl(Percentage percentage)
{
    return bonusControl(BonusControl::Kind::Percentage, std::uint8_t(percentage));
}

} // namespace kestrival::calc
