// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace kestrival::skin {

// A key of the format (docs/skins.md): its section, name, type, default and
// the member of the look it sets.
struct KeyRule;

// The format's key named key in section, or null where it has none.
const KeyRule* findKey(std::string_view section, std::string_view key);

// Whether the format has a section of that name.
bool knownSection(std::string_view section);

// value checked against the key's type and brought to the form the look
// reads; an empty result means the value is bad.
std::string checkedValue(const KeyRule& key, std::string_view value);

} // namespace kestrival::skin
