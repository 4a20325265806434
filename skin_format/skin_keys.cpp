// SPDX-License-Identifier: MIT
// The format's keys, each once: its section, name, type, default and the
// member of the look it sets; and the look that a skin's settings give.
#include "skin_format/skin_keys.h"
#include "skin_format/skin_options.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>

namespace kestrival::skin {

namespace {

// The value types of the format: a #RRGGBB colour, pixels from 0 to 9,
// true or false, a plain font family, and a size of 6 to 32 pixels (a font's
// or the check box's box).
enum class ValueType { Colour, Pixels, Boolean, FontFamily, Size };

// A key's value where the skin leaves the key out: a value in the format's
// own form, or the value of an earlier key of the table.
struct Fallback
{
    // Not explicit, so that a row of the table can give a plain string. key stays empty, and that
    // is how skinLook() and fallbacksComeFirst() tell a literal default from a reference to
    // another key.
    constexpr Fallback(const char* given)
        : value(given)
    { }
    constexpr Fallback(std::string_view otherSection, std::string_view otherKey)
        : section(otherSection)
        , key(otherKey)
    { }

    std::string_view value;
    std::string_view section, key;
};

constexpr Fallback like(std::string_view section, std::string_view key) { return {section, key}; }

// What a member of the look holds.
enum class Held { Colour, Number, Boolean, Text };

// The fourth kind is the catch-all: a member of any type but these three counts as Text, and
// store() then assigns the string to it as it is.
template<typename T>
constexpr Held heldAs()
{
    if constexpr (std::is_same_v<T, std::uint32_t>)
        return Held::Colour;
    else if constexpr (std::is_same_v<T, int>)
        return Held::Number;
    else if constexpr (std::is_same_v<T, bool>)
        return Held::Boolean;
    else
        return Held::Text;
}

// The same classification from the format's side, so that typesFitMembers() can compare the two.
// Pixels and Size differ only in the range checkedValue() accepts; both end in an int.
constexpr Held heldAs(ValueType type)
{
    switch (type) {
    case ValueType::Colour:
        return Held::Colour;
    case ValueType::Pixels:
    case ValueType::Size:
        return Held::Number;
    case ValueType::Boolean:
        return Held::Boolean;
    case ValueType::FontFamily:
        break;
    }
    return Held::Text;
}

// The member that Path, a member of object and members of that, leads to.
template<auto First, auto... Rest>
constexpr auto& reach(auto& object)
{
    // Takes one member pointer off the path per call: reach<&L::edit, &L::Edit::color>(look)
    // becomes reach<&L::Edit::color>(look.edit), which gives look.edit.color. The test must be if
    // constexpr, since a call with an empty path would have no First and would not compile.
    if constexpr (sizeof...(Rest) == 0)
        return object.*First;
    else
        return reach<Rest...>(object.*First);
}

template<auto... Path>
using MemberType = std::remove_cvref_t<decltype(reach<Path...>(std::declval<SkinLook&>()))>;

// Sets the member to a checked value of the format.
template<auto... Path>
void store(SkinLook& look, const std::string& value)
{
    using Type = MemberType<Path...>;
    // The value must have passed checkedValue() or be a default from the table, as nothing is
    // checked again here: stoul and stoi throw on text that does not start with a number.
    // "#3399FF" loses its first character and is read in base 16 as 0x3399FF.
    auto& member = reach<Path...>(look);
    if constexpr (std::is_same_v<Type, std::uint32_t>)
        member = static_cast<std::uint32_t>(std::stoul(value.substr(1), nullptr, 16)); // "#RRGGBB"
    else if constexpr (std::is_same_v<Type, int>)
        member = std::stoi(value);
    else if constexpr (std::is_same_v<Type, bool>)
        member = value == "true";
    else
        member = value;
}

// A member of the look, and what it holds.
struct Member
{
    // Kept beside the pointer because the signature of store is the same for each member and no
    // longer shows the member's type.
    Held held;
    void (*store)(SkinLook& look, const std::string& value);
};

// Builds a table entry from a path alone: to<&L::labelText> holds Held::Colour and the address of
// store<&L::labelText>. Both come from the same path, so they cannot disagree.
template<auto... Path>
constexpr Member to{heldAs<MemberType<Path...>>(), &store<Path...>};

} // namespace

// Outside the unnamed namespace because skin_keys.h declares it. It is incomplete there, so other
// files can only carry a rule from findKey() to checkedValue(), not look inside.
struct KeyRule
{
    std::string_view section;
    std::string_view key;
    ValueType type;
    Fallback fallback;
    Member member;
};

namespace {

using enum ValueType;
using L = SkinLook;

// Every key of the format, in the order docs/skins.md lists them.
constexpr KeyRule kKeys[] = {
    {"FORM", "Color", Colour, "#F0F0F0", to<&L::form, &L::Form::color>},
    {"FORM", "TextColor", Colour, "#000000", to<&L::form, &L::Form::text>},
    {"FORM", "FontFamily", FontFamily, "", to<&L::form, &L::Form::fontFamily>},
    {"LABEL", "TextColor", Colour, like("FORM", "TextColor"), to<&L::labelText>},
    {"EDIT", "Color", Colour, "#FFFFFF", to<&L::edit, &L::Edit::color>},
    {"EDIT", "TextColor", Colour, "#000000", to<&L::edit, &L::Edit::text>},
    {"EDIT", "BorderColor", Colour, "#7A7A7A", to<&L::edit, &L::Edit::border>},
    {"EDIT", "BorderWidth", Pixels, "1", to<&L::edit, &L::Edit::borderWidth>},
    {"EDIT", "BorderRadius", Pixels, "0", to<&L::edit, &L::Edit::borderRadius>},
    {"EDIT", "HotBorderColor", Colour, "#7A7A7A", to<&L::edit, &L::Edit::hotBorder>},
    {"EDIT", "FocusBorderColor", Colour, "#3399FF", to<&L::edit, &L::Edit::focusBorder>},
    {"EDIT", "SelectionColor", Colour, "#3399FF", to<&L::edit, &L::Edit::selection>},
    {"EDIT", "SelectionTextColor", Colour, "#FFFFFF", to<&L::edit, &L::Edit::selectionText>},
    {"BUTTON", "Color", Colour, "#E1E1E1", to<&L::button, &L::Button::color>},
    {"BUTTON", "TextColor", Colour, "#000000", to<&L::button, &L::Button::text>},
    {"BUTTON", "BorderColor", Colour, "#ADADAD", to<&L::button, &L::Button::border>},
    {"BUTTON", "BorderWidth", Pixels, "1", to<&L::button, &L::Button::borderWidth>},
    {"BUTTON", "BorderRadius", Pixels, "0", to<&L::button, &L::Button::borderRadius>},
    {"BUTTON", "FontBold", Boolean, "false", to<&L::button, &L::Button::bold>},
    {"BUTTON", "HotColor", Colour, like("BUTTON", "Color"), to<&L::button, &L::Button::hotColor>},
    {"BUTTON", "HotBorderColor", Colour, "#0078D7", to<&L::button, &L::Button::hotBorder>},
    {"BUTTON", "FocusBorderColor", Colour, "#000000", to<&L::button, &L::Button::focusBorder>},
    {"BUTTON", "PressedColor", Colour, like("BUTTON", "Color"), to<&L::button, &L::Button::pressedColor>},
    {"BUTTON", "PressedTextColor", Colour, like("BUTTON", "TextColor"), to<&L::button, &L::Button::pressedText>},
    {"CHECKBOX", "TextColor", Colour, like("FORM", "TextColor"), to<&L::checkBox, &L::CheckBox::text>},
    {"CHECKBOX", "HotTextColor", Colour, like("FORM", "TextColor"), to<&L::checkBox, &L::CheckBox::hotText>},
    {"CHECKBOX", "BoxColor", Colour, "#FFFFFF", to<&L::checkBox, &L::CheckBox::box>},
    {"CHECKBOX", "BoxBorderColor", Colour, "#333333", to<&L::checkBox, &L::CheckBox::boxBorder>},
    {"CHECKBOX", "HotBoxBorderColor", Colour, like("CHECKBOX", "BoxBorderColor"),
     to<&L::checkBox, &L::CheckBox::hotBoxBorder>},
    {"CHECKBOX", "CheckColor", Colour, "#000000", to<&L::checkBox, &L::CheckBox::check>},
    {"CHECKBOX", "BoxSize", Size, "13", to<&L::checkBox, &L::CheckBox::boxSize>},
    {"STATUSBAR", "Color", Colour, like("FORM", "Color"), to<&L::statusBar, &L::StatusBar::color>},
    {"STATUSBAR", "TextColor", Colour, like("FORM", "TextColor"), to<&L::statusBar, &L::StatusBar::text>},
    {"STATUSBAR", "BorderColor", Colour, "#A0A0A0", to<&L::statusBar, &L::StatusBar::border>},
    {"DIALOG", "Color", Colour, like("FORM", "Color"), to<&L::dialog, &L::Dialog::color>},
    {"DIALOG", "TextColor", Colour, like("FORM", "TextColor"), to<&L::dialog, &L::Dialog::text>},
    // 0: the system's size, which no skin can give.
    {"DIALOG", "FontSize", Size, "0", to<&L::dialog, &L::Dialog::fontSize>},
};

// Gives std::size(kKeys), one past the last row, where no row matches, so a caller must rule that
// out before indexing. Names are compared exactly, with case. It is constexpr because the check of
// the table's order below runs it at compile time.
constexpr std::size_t indexOf(std::string_view section, std::string_view key)
{
    const auto found = std::find_if(std::begin(kKeys), std::end(kKeys),
                                    [&](const KeyRule& rule) { return rule.section == section && rule.key == key; });
    return static_cast<std::size_t>(found - std::begin(kKeys));
}

// The look is made in the table's order: a key that takes another's value
// comes after it.
constexpr bool fallbacksComeFirst()
{
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        const Fallback& fallback = kKeys[i].fallback;
        // The >= refuses a later key, the key itself and a missing one, whose index is the table's
        // size; it must come first, as it keeps the type test from indexing past the end. LABEL
        // TextColor, row 3, passes: it takes FORM TextColor, row 1, and both are colours.
        if (!fallback.key.empty()
            && (indexOf(fallback.section, fallback.key) >= i
                || kKeys[indexOf(fallback.section, fallback.key)].type != kKeys[i].type))
            return false;
    }
    return true;
}
static_assert(fallbacksComeFirst(), "a key takes the value of a later key, or of one of another type");

constexpr bool typesFitMembers()
{
    // Without this a row that pairs Colour with an int member would still compile, and store()
    // would hand "#..." to stoi, which throws at run time.
    return std::all_of(std::begin(kKeys), std::end(kKeys),
                       [](const KeyRule& rule) { return heldAs(rule.type) == rule.member.held; });
}
static_assert(typesFitMembers(), "a key's type does not fit the member of the look it sets");

bool isDigits(std::string_view text, std::size_t maxLength)
{
    // Signs, blanks and a decimal point are refused as well. The length limit also keeps a later
    // stoi from overflowing.
    return !text.empty() && text.size() <= maxLength
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const std::string* given(const SkinOptions& options, std::string_view section, std::string_view key)
{
    // The result points into options and holds only while that entry stays there. The names are
    // copied into strings because the maps look up by std::string.
    const auto s = options.find(std::string(section));
    if (s == options.end())
        return nullptr;
    const auto k = s->second.find(std::string(key));
    return k == s->second.end() ? nullptr : &k->second;
}

} // namespace

const KeyRule* findKey(std::string_view section, std::string_view key)
{
    // The pointer leads into the constant table, so it stays valid for the whole run and nobody
    // has to free it.
    const std::size_t index = indexOf(section, key);
    return index < std::size(kKeys) ? &kKeys[index] : nullptr;
}

bool knownSection(std::string_view section)
{
    return std::any_of(std::begin(kKeys), std::end(kKeys),
                       [section](const KeyRule& rule) { return rule.section == section; });
}

// Accepted text comes back unchanged, never normalised. An empty result can stand for a refusal
// because no type accepts an empty value; a new type has to keep to that.
std::string checkedValue(const KeyRule& key, std::string_view value)
{
    switch (key.type) {
    case ValueType::Colour: {
        // The length is tested first, which keeps value[0] and begin() + 1 within the text.
        // "#3399ff" passes in either case of letter; "#39F" is refused.
        const bool hex
            = value.size() == 7 && value[0] == '#' && std::all_of(value.begin() + 1, value.end(), [](char c) {
                  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
              });
        return hex ? std::string(value) : std::string();
    }
    case ValueType::Pixels:
        return isDigits(value, 1) ? std::string(value) : std::string(); // 0 to 9
    case ValueType::Size: {
        // At most two digits reach stoi, so it sees 0 to 99. "6", "06" and "32" pass, while "5",
        // "33" and "013" are refused.
        if (!isDigits(value, 2))
            return {};
        const int size = std::stoi(std::string(value));
        return size >= 6 && size <= 32 ? std::string(value) : std::string();
    }
    case ValueType::Boolean:
        return value == "true" || value == "false" ? std::string(value) : std::string();
    case ValueType::FontFamily: {
        // Only ASCII letters, digits, blanks and hyphens pass, so a value with a comma or quotes,
        // such as a list of families, is refused.
        const bool plain = !value.empty() && value.size() <= 64 && std::all_of(value.begin(), value.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
        });
        return plain ? std::string(value) : std::string();
    }
    }
    return {};
}

SkinLook skinLook(const SkinOptions& options)
{
    // Starts at zero throughout, and the loop then sets each member that has a row. A member added
    // to SkinLook without a row in kKeys would stay zero or empty with no error.
    SkinLook look{};
    // Each key's value as the look took it, for the keys that take another's.
    std::array<std::string, std::size(kKeys)> values;
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        const KeyRule& rule = kKeys[i];
        // What the skin gives comes first, then the literal default, then the other key's value,
        // already settled in an earlier round. A skin that sets only BUTTON Color to "#204060"
        // thus gets that colour for HotColor and PressedColor too, while HotBorderColor keeps
        // "#0078D7". The skin's values are used as they stand, so options must hold checked ones,
        // as parseOptions() returns them.
        if (const std::string* value = given(options, rule.section, rule.key))
            values[i] = *value;
        else if (rule.fallback.key.empty())
            values[i] = rule.fallback.value;
        else
            values[i] = values[indexOf(rule.fallback.section, rule.fallback.key)];
        rule.member.store(look, values[i]);
    }
    return look;
}

} // namespace kestrival::skin
