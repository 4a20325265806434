// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kestrival::calc {

enum class ResultList { Ships, Mobs, Portals };

// One kind of target. The display name is written straight after the count;
// it begins with one blank. Rank points per kill are whole numbers or whole
// numbers plus one half, all held exactly in single precision.
struct TargetRow
{
    ResultList list;
    std::u16string_view displayName;
    float rankPoints;
};

// The fixed catalogue, in output order: 9 ships, 34 mobs, 4 portals. The mob
// rows are twelve plain kinds, then the "Босс" and the "Убер" grades of the
// first eleven. Names that look like misprints are the targets' real names:
// " Штройенров" and " ШтройнеРов" (with a Cyrillic capital Р) are two kinds,
// " Кристталинок" and " Бетт" have a double т, and " Defcom" is in Latin.
inline constexpr std::array<TargetRow, 47> kTargetCatalogue{{
    {ResultList::Ships, u" Голиафов", 60},
    {ResultList::Ships, u" Веников", 48},
    {ResultList::Ships, u" Пипеток", 3},
    {ResultList::Ships, u" Ямато", 6},
    {ResultList::Ships, u" Леончиков", 12},
    {ResultList::Ships, u" Defcom", 18},
    {ResultList::Ships, u" Пираний", 30},
    {ResultList::Ships, u" Ностриков", 46},
    {ResultList::Ships, u" Бигов", 42},
    {ResultList::Mobs, u" Штройенров", 0.5f},
    {ResultList::Mobs, u" Лордакий", 0.5f},
    {ResultList::Mobs, u" Дев", 2},
    {ResultList::Mobs, u" Мордонов", 1},
    {ResultList::Mobs, u" Зибов", 2.5f},
    {ResultList::Mobs, u" Саймонов", 1},
    {ResultList::Mobs, u" Зибелониток", 1.5f},
    {ResultList::Mobs, u" Пелей", 3},
    {ResultList::Mobs, u" Кристталинок", 1.5f},
    {ResultList::Mobs, u" Крисов", 4},
    {ResultList::Mobs, u" ШтройнеРов", 1},
    {ResultList::Mobs, u" Протегов", 1.5f},
    {ResultList::Mobs, u" Босс Штройенров", 2},
    {ResultList::Mobs, u" Босс Лордакий", 2},
    {ResultList::Mobs, u" Босс Дев", 8},
    {ResultList::Mobs, u" Босс Мордонов", 4},
    {ResultList::Mobs, u" Босс Зибов", 10},
    {ResultList::Mobs, u" Босс Саймонов", 4},
    {ResultList::Mobs, u" Босс Зибелониток", 6},
    {ResultList::Mobs, u" Босс Пелей", 12},
    {ResultList::Mobs, u" Босс Кристталинок", 6},
    {ResultList::Mobs, u" Босс Крисов", 16},
    {ResultList::Mobs, u" Босс ШтройнеРов", 4},
    {ResultList::Mobs, u" Убер Штройенров", 4},
    {ResultList::Mobs, u" Убер Лордакий", 4},
    {ResultList::Mobs, u" Убер Дев", 16},
    {ResultList::Mobs, u" Убер Мордонов", 8},
    {ResultList::Mobs, u" Убер Зибов", 20},
    {ResultList::Mobs, u" Убер Саймонов", 8},
    {ResultList::Mobs, u" Убер Зибелониток", 12},
    {ResultList::Mobs, u" Убер Пелей", 24},
    {ResultList::Mobs, u" Убер Кристталинок", 12},
    {ResultList::Mobs, u" Убер Крисов", 32},
    {ResultList::Mobs, u" Убер ШтройнеРов", 8},
    {ResultList::Portals, u" Альф", 1787},
    {ResultList::Portals, u" Бетт", 2975},
    {ResultList::Portals, u" Гамм", 4163},
    {ResultList::Portals, u" Дельт", 3725},
}};

// The catalogue row where a list's lines begin; the rows of one list are
// contiguous. firstRow(Portals) + 4 ends the catalogue.
constexpr std::size_t firstRow(ResultList list)
{
    std::size_t row = 0;
    while (row < kTargetCatalogue.size() && kTargetCatalogue[row].list < list)
        ++row;
    return row;
}

constexpr std::size_t endRow(ResultList list)
{
    return list == ResultList::Portals ? kTargetCatalogue.size()
                                       : firstRow(static_cast<ResultList>(static_cast<int>(list) + 1));
}

constexpr bool listsAreContiguous()
{
    for (std::size_t row = 1; row < kTargetCatalogue.size(); ++row) {
        if (kTargetCatalogue[row].list < kTargetCatalogue[row - 1].list)
            return false;
    }
    return true;
}
static_assert(listsAreContiguous(), "each list's rows must follow each other");

} // namespace kestrival::calc
