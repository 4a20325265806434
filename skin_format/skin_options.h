// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrival::skin {

// A skin that cannot be read. The message names the file and, for a fault in
// Options.dat, the line.
class SkinError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The most a skin may hold; anything larger is refused unread.
inline constexpr std::size_t kMaxOptionsBytes = 64 * 1024;
inline constexpr std::size_t kMaxArchiveBytes = 1024 * 1024;
inline constexpr long long kMaxArchiveEntries = 64;

// The error for something over a size limit: subject, then " larger than
// <limit> KiB" ("x.dat:" or "x.asz: Options.dat is" as subject).
SkinError tooLarge(const std::string& subject, std::size_t maxBytes);

// The settings of a skin: section, then key, then value. Every section and
// key is one of the format's (docs/skins.md); every value has been checked
// against its key's type.
using SkinOptions = std::map<std::string, std::map<std::string, std::string>>;

// Reads the text of Options.dat: UTF-8, INI form ("[SECTION]", "Key = Value",
// comments after ";" or "#" at the start of a line, blank lines). fileName
// only names the file in error messages. Throws SkinError.
SkinOptions parseOptions(std::string_view text, const std::string& fileName);

struct ZipFunctions;

// Finds Options.dat at the root of a zip archive held in memory and returns
// its text, reading it with the given libzip functions. Throws SkinError for
// a damaged archive, a missing or oversized Options.dat, or an archive with
// too many entries.
std::string optionsFromArchive(std::string_view archive, const std::string& fileName, const ZipFunctions& zip);

// The look a skin gives the program's controls and dialog boxes: every key
// of the format (docs/skins.md) with its value, or its default where the
// skin leaves it out. Colours are 0xRRGGBB; lengths are pixels.
struct SkinLook
{
    struct Form
    {
        std::uint32_t color;
        std::uint32_t text; // what no other section colours
        std::string fontFamily; // empty: the window's own font

        bool operator==(const Form&) const = default;
    } form;
    std::uint32_t labelText;
    // The fields and the lists.
    struct Edit
    {
        std::uint32_t color, text, border;
        int borderWidth, borderRadius;
        std::uint32_t hotBorder, focusBorder, selection, selectionText;

        bool operator==(const Edit&) const = default;
    } edit;
    // The window's button and those of the dialog boxes.
    struct Button
    {
        std::uint32_t color, text, border;
        int borderWidth, borderRadius;
        bool bold;
        std::uint32_t hotColor, hotBorder;
        // The focus shows as a border one pixel wider, in this colour.
        std::uint32_t focusBorder;
        std::uint32_t pressedColor, pressedText;

        bool operator==(const Button&) const = default;
    } button;
    struct CheckBox
    {
        std::uint32_t text, hotText;
        std::uint32_t box, boxBorder, hotBoxBorder;
        std::uint32_t check; // the box's fill when ticked
        int boxSize;

        bool operator==(const CheckBox&) const = default;
    } checkBox;
    struct StatusBar
    {
        std::uint32_t color, text;
        std::uint32_t border; // the line above the bar

        bool operator==(const StatusBar&) const = default;
    } statusBar;
    struct Dialog
    {
        std::uint32_t color, text;
        int fontSize; // 0: the system's

        bool operator==(const Dialog&) const = default;
    } dialog;

    bool operator==(const SkinLook&) const = default;
};

SkinLook skinLook(const SkinOptions& options);

} // namespace kestrival::skin
