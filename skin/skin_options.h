// SPDX-License-Identifier: MIT
#pragma once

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
// against its key's type, so it can go into a style sheet as it stands.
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

// The application style sheet that gives the program's controls and dialog
// boxes the skin's look. Controls are selected by their skin section.
std::string styleSheet(const SkinOptions& options);

} // namespace kestrival::skin
