// SPDX-License-Identifier: MIT
#include "skin_format/skin_options.h"

#include "skin_format/zip_functions.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace kestrival::skin {

namespace {

// The value types of the format: a #RRGGBB colour, pixels from 0 to 9,
// true or false, a plain font family, and a size of 6 to 32 pixels (a font's
// or the check box's box).
enum class ValueType { Colour, Pixels, Boolean, FontFamily, Size };

// One row of the key table: a key is identified by section and name together, so "TextColor" can
// appear under several headings, each row with its own type. The views point at string literals,
// which outlive any use.
struct KeyRule
{
    std::string_view section;
    std::string_view key;
    ValueType type;
};

// Every key of the format; docs/skins.md describes them.
constexpr std::array kKeys{
    KeyRule{"FORM", "Color", ValueType::Colour},
    KeyRule{"FORM", "TextColor", ValueType::Colour},
    KeyRule{"FORM", "FontFamily", ValueType::FontFamily},
    KeyRule{"LABEL", "TextColor", ValueType::Colour},
    KeyRule{"EDIT", "Color", ValueType::Colour},
    KeyRule{"EDIT", "TextColor", ValueType::Colour},
    KeyRule{"EDIT", "BorderColor", ValueType::Colour},
    KeyRule{"EDIT", "BorderWidth", ValueType::Pixels},
    KeyRule{"EDIT", "BorderRadius", ValueType::Pixels},
    KeyRule{"EDIT", "HotBorderColor", ValueType::Colour},
    KeyRule{"EDIT", "FocusBorderColor", ValueType::Colour},
    KeyRule{"EDIT", "SelectionColor", ValueType::Colour},
    KeyRule{"EDIT", "SelectionTextColor", ValueType::Colour},
    KeyRule{"BUTTON", "Color", ValueType::Colour},
    KeyRule{"BUTTON", "TextColor", ValueType::Colour},
    KeyRule{"BUTTON", "BorderColor", ValueType::Colour},
    KeyRule{"BUTTON", "BorderWidth", ValueType::Pixels},
    KeyRule{"BUTTON", "BorderRadius", ValueType::Pixels},
    KeyRule{"BUTTON", "FontBold", ValueType::Boolean},
    KeyRule{"BUTTON", "HotColor", ValueType::Colour},
    KeyRule{"BUTTON", "HotBorderColor", ValueType::Colour},
    KeyRule{"BUTTON", "FocusBorderColor", ValueType::Colour},
    KeyRule{"BUTTON", "PressedColor", ValueType::Colour},
    KeyRule{"BUTTON", "PressedTextColor", ValueType::Colour},
    KeyRule{"CHECKBOX", "TextColor", ValueType::Colour},
    KeyRule{"CHECKBOX", "HotTextColor", ValueType::Colour},
    KeyRule{"CHECKBOX", "BoxColor", ValueType::Colour},
    KeyRule{"CHECKBOX", "BoxBorderColor", ValueType::Colour},
    KeyRule{"CHECKBOX", "HotBoxBorderColor", ValueType::Colour},
    KeyRule{"CHECKBOX", "CheckColor", ValueType::Colour},
    KeyRule{"CHECKBOX", "BoxSize", ValueType::Size},
    KeyRule{"STATUSBAR", "Color", ValueType::Colour},
    KeyRule{"STATUSBAR", "TextColor", ValueType::Colour},
    KeyRule{"STATUSBAR", "BorderColor", ValueType::Colour},
    KeyRule{"DIALOG", "Color", ValueType::Colour},
    KeyRule{"DIALOG", "TextColor", ValueType::Colour},
    KeyRule{"DIALOG", "FontSize", ValueType::Size},
};

// Strips blanks from both ends without copying: the result is a view into the caller's text and
// lives no longer than it. Text made up of blanks alone comes back empty. Blanks inside stay, so a
// font family may hold spaces.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Empty text is refused as well as text that is too long. The length cap keeps the later std::stoi
// calls within range of an int.
bool isDigits(std::string_view text, std::size_t maxLength)
{
    return !text.empty() && text.size() <= maxLength
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Checks a value and brings it to the form the look reads; an empty
// result means the value is bad.
std::string checkedValue(ValueType type, std::string_view value)
{
    // Good text is returned as written, not normalised: "#aaBBcc" keeps its case, and skinLook()
    // does the conversion. Empty can stand for "bad" because no type accepts an empty value.
    switch (type) {
    case ValueType::Colour: {
        // The size test comes first, so value[0] and begin() + 1 are not reached for an empty
        // value. "#3399FF" passes; "#39F" and "3399FF" do not.
        const bool hex
            = value.size() == 7 && value[0] == '#' && std::all_of(value.begin() + 1, value.end(), [](char c) {
                  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
              });
        return hex ? std::string(value) : std::string();
    }
    case ValueType::Pixels:
        return isDigits(value, 1) ? std::string(value) : std::string(); // 0 to 9
    case ValueType::Size: {
        // Two digits at most, so std::stoi cannot throw or overflow. "5" and "33" then fail the
        // range test, while "6", "06" and "32" pass.
        if (!isDigits(value, 2))
            return {};
        const int size = std::stoi(std::string(value));
        return size >= 6 && size <= 32 ? std::string(value) : std::string();
    }
    case ValueType::Boolean:
        // Case matters: "True" is a bad value.
        return value == "true" || value == "false" ? std::string(value) : std::string();
    case ValueType::FontFamily: {
        // Bytes above 0x7F fall outside these ranges, so a family name with accented letters is
        // refused, as are quotes, commas and semicolons.
        const bool plain = !value.empty() && value.size() <= 64 && std::all_of(value.begin(), value.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
        });
        return plain ? std::string(value) : std::string();
    }
    }
    return {};
}

// Linear search, matching case exactly. The pointer leads into the static table, so it stays
// valid; null means the section has no such key.
const KeyRule* findKey(std::string_view section, std::string_view key)
{
    for (const KeyRule& rule : kKeys) {
        if (rule.section == section && rule.key == key)
            return &rule;
    }
    return nullptr;
}

// A section exists by having at least one row in kKeys, so adding a row under a new heading is
// enough to make parseOptions() accept that heading.
bool knownSection(std::string_view section)
{
    return std::any_of(kKeys.begin(), kKeys.end(), [section](const KeyRule& rule) { return rule.section == section; });
}

[[noreturn]] void lineError(const std::string& fileName, std::size_t line, const std::string& what)
{
    throw SkinError(fileName + ", line " + std::to_string(line) + ": " + what);
}

// Characters that change how the text around them reads without showing
// themselves: bidirectional embeddings, overrides and isolates, zero-width
// characters, line and paragraph separators, the byte-order mark.
bool invisibleFormat(char32_t c)
{
    return c == 0x00AD || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E)
        || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB)
        || (c >= 0xE0000 && c <= 0xE007F);
}

// The code point that starts text, with the length of its UTF-8 form, or a
// length of 0 where text does not start with well-formed UTF-8.
std::pair<char32_t, std::size_t> decodeUtf8(std::string_view text)
{
    // Plain char may be signed, and a byte such as 0xE2 would then be negative and pass for ASCII
    // below. Text must not be empty, since byte 0 is read unchecked.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // The lead byte gives the length. 0x80 to 0xC1 and 0xF5 upwards cannot start a well-formed
    // sequence, so they give 0.
    const std::size_t length = lead < 0x80 ? 1
        : lead >= 0xC2 && lead <= 0xDF     ? 2
        : lead >= 0xE0 && lead <= 0xEF     ? 3
        : lead >= 0xF0 && lead <= 0xF4     ? 4
                                           : 0;
    if (length == 0 || length > text.size())
        return {0, 0};
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // The bytes E2 80 AE give 0x2, then 0x80, then 0x202E.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {0, 0};
        c = c << 6 | (byte(i) & 0x3F);
    }
    // Indexed by length: the lowest code point that needs that many bytes. It refuses overlong
    // forms, such as E0 80 80 for 0; the test below also refuses surrogates and values past
    // 0x10FFFF.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, length};
}

// Text from a skin, safe to quote in a message: at most 40 bytes of it,
// control characters and bytes that are not UTF-8 as "?", and characters
// that would change how the message reads escaped as "<U+202E>".
std::string quoted(std::string_view text)
{
    constexpr std::size_t kMaxQuoted = 40;
    std::string out;
    std::size_t taken = 0;
    while (taken < text.size()) {
        // taken is below the size here, which gives decodeUtf8() the non-empty text it needs.
        const auto [c, length] = decodeUtf8(text.substr(taken));
        // Tested before copying, so a character is never cut in half: with 39 bytes taken, a
        // two-byte character ends the loop. The limit counts bytes read, not written; an escape
        // can make the result longer.
        if (taken + std::max<std::size_t>(length, 1) > kMaxQuoted)
            break;
        // A malformed byte is skipped alone, so that a good character right after it is still
        // decoded.
        if (length == 0) {
            out += '?';
            taken += 1;
            continue;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            out += '?';
        } else if (invisibleFormat(c)) {
            // The longest escape, such as "<U+E007F>", takes 9 characters and the terminator,
            // which fits.
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "<U+%04X>", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out.append(text.substr(taken, length));
        }
        taken += length;
    }
    // Bytes left over mean the limit stopped the loop, and the dots show the cut.
    return "'" + out + (taken < text.size() ? "...'" : "'");
}

// Deleter for an open archive. It carries the function pointer because libzip may be loaded at run
// time, when there is no symbol to call directly. Discarding closes the archive without writing
// anything back.
struct ArchiveCloser
{
    decltype(&::zip_discard) discard;
    void operator()(zip_t* archive) const { discard(archive); }
};

// The same for an entry being read; the result of closing is ignored, as read errors are caught
// while reading.
struct FileCloser
{
    decltype(&::zip_fclose) close;
    void operator()(zip_file_t* file) const { close(file); }
};

// Looks a setting up with find(), which leaves the map as it is where operator[] would add
// entries. A missing section and a missing key both give the fallback.
std::string value(const SkinOptions& options, const std::string& section, const std::string& key,
                  const std::string& fallback)
{
    const auto s = options.find(section);
    if (s == options.end())
        return fallback;
    const auto k = s->second.find(key);
    return k == s->second.end() ? fallback : k->second;
}

} // namespace

// The division rounds down, so a limit should be a multiple of 1024 to be reported exactly: 65536
// reads "64 KiB".
SkinError tooLarge(const std::string& subject, std::size_t maxBytes)
{
    return SkinError(subject + " larger than " + std::to_string(maxBytes / 1024) + " KiB");
}

// Works through the text line by line, keeping the current section, and throws at the first fault,
// so a caller gets a complete set of settings or none. Keys are checked against kKeys and values
// by checkedValue(), which is what lets skinLook() convert them without checks of its own.
SkinOptions parseOptions(std::string_view text, const std::string& fileName)
{
    if (text.size() > kMaxOptionsBytes)
        throw tooLarge(fileName + ":", kMaxOptionsBytes);
    // A UTF-8 byte-order mark would otherwise become part of the first line and make its heading
    // unreadable. It does count towards the size limit above.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    SkinOptions options;
    std::string section;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        // A line ends at LF, CRLF or a bare CR.
        const std::size_t end = text.find_first_of("\r\n");
        // With no line end left, end is npos and substr() takes the whole rest, so a last line
        // without a newline is read too.
        const std::string_view line = trimmed(text.substr(0, end));
        // CRLF is removed as one, or the LF would count as a further line and put the numbers in
        // error messages out.
        if (end == std::string_view::npos)
            text = {};
        else
            text.remove_prefix(text.substr(end, 2) == "\r\n" ? end + 2 : end + 1);

        // Only the first character makes a comment, so "Color = #FFFFFF" keeps its value.
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']')
                lineError(fileName, lineNumber, "a section heading must end with ']'");
            // The line starts with '[' and ends with ']', so it has at least two characters and
            // the subtraction cannot wrap. "[]" gives an empty name, which is an unknown section.
            const std::string_view name = trimmed(line.substr(1, line.size() - 2));
            if (!knownSection(name))
                lineError(fileName, lineNumber, "unknown section " + quoted(name));
            section = std::string(name);
            // Enters the section even if no key follows. A heading that comes again carries on
            // with the settings already there.
            options[section];
            continue;
        }
        // The first '=' divides the line; a further one stays in the value, where no type accepts
        // it.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            lineError(fileName, lineNumber, "expected 'Key = Value', a [SECTION] or a comment");
        if (section.empty())
            lineError(fileName, lineNumber, "a setting before the first [SECTION]");
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view raw = trimmed(line.substr(equals + 1));
        const KeyRule* rule = findKey(section, key);
        if (!rule)
            lineError(fileName, lineNumber, quoted(key) + " is not a key of section [" + section + "]");
        std::string checked = checkedValue(rule->type, raw);
        if (checked.empty())
            lineError(fileName, lineNumber, "bad value " + quoted(raw) + " for " + std::string(key));
        // A key given twice keeps its last value.
        options[section][std::string(key)] = std::move(checked);
    }
    return options;
}

// Opens the archive from memory, finds the entry, checks its stated size and then reads it with a
// bound of its own. The two owners below close the archive and the entry on every way out,
// exceptions included.
std::string optionsFromArchive(std::string_view archive, const std::string& fileName, const ZipFunctions& zip)
{
    if (archive.size() > kMaxArchiveBytes)
        throw tooLarge(fileName + ":", kMaxArchiveBytes);
    zip_error_t error;
    zip.zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads from it without copying or freeing, so
    // archive must stay valid until the archive is closed on return.
    zip_source_t* source = zip.zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!source) {
        zip.zip_error_fini(&error);
        throw SkinError(fileName + ": cannot be read");
    }
    std::unique_ptr<zip_t, ArchiveCloser> opened(zip.zip_open_from_source(source, ZIP_RDONLY, &error),
                                                 ArchiveCloser{zip.zip_discard});
    if (!opened) {
        // Opening takes over the source only when it succeeds; after a failure it is still ours to
        // free. On success, freeing it here would release it twice.
        zip.zip_source_free(source);
        // Copied into a string before zip_error_fini(), which may release the text the pointer
        // leads to.
        const std::string reason = zip.zip_error_strerror(&error);
        zip.zip_error_fini(&error);
        throw SkinError(fileName + ": not a readable zip archive (" + reason + ")");
    }
    // Later failures are reported through the archive or the entry, so this error is finished
    // with.
    zip.zip_error_fini(&error);
    if (zip.zip_get_num_entries(opened.get(), 0) > kMaxArchiveEntries)
        throw SkinError(fileName + ": more than " + std::to_string(kMaxArchiveEntries) + " entries");

    // With no flags the whole entry name must match, case included: "skin/Options.dat" and
    // "options.dat" are not found.
    const zip_int64_t index = zip.zip_name_locate(opened.get(), "Options.dat", 0);
    if (index < 0)
        throw SkinError(fileName + ": Options.dat is missing");
    zip_stat_t stat;
    zip.zip_stat_init(&stat);
    // libzip marks which fields it could fill in; without the size bit, stat.size would mean
    // nothing.
    if (zip.zip_stat_index(opened.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0
        || !(stat.valid & ZIP_STAT_SIZE))
        throw SkinError(fileName + ": Options.dat cannot be read");
    if (stat.size > kMaxOptionsBytes)
        throw tooLarge(fileName + ": Options.dat is", kMaxOptionsBytes);

    // Declared after the archive and so destroyed before it: the entry is closed while its archive
    // is still open.
    std::unique_ptr<zip_file_t, FileCloser> file(zip.zip_fopen_index(opened.get(), static_cast<zip_uint64_t>(index), 0),
                                                 FileCloser{zip.zip_fclose});
    if (!file)
        throw SkinError(fileName + ": Options.dat cannot be read (" + zip.zip_strerror(opened.get()) + ")");
    // Read one byte more than allowed, so a size that lies is caught too.
    std::string text(kMaxOptionsBytes + 1, '\0');
    std::size_t filled = 0;
    // One call may return less than was asked for, so reading goes on until the end of the entry
    // (0) or a full buffer.
    while (filled < text.size()) {
        const zip_int64_t n = zip.zip_fread(file.get(), text.data() + filled, text.size() - filled);
        if (n < 0)
            throw SkinError(fileName + ": Options.dat is damaged (" + zip.zip_file_strerror(file.get()) + ")");
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    // A full buffer of 65537 bytes means the entry holds more than the limit, whatever its stated
    // size.
    if (filled > kMaxOptionsBytes)
        throw tooLarge(fileName + ": Options.dat is", kMaxOptionsBytes);
    // Drops the unfilled zeros, which parseOptions() would take for text.
    text.resize(filled);
    return text;
}

// Fills in the look from top to bottom. The order matters, as several defaults are values set
// earlier: the form's colours come first, and a button's own colours before its hot and pressed
// ones. Empty options give the default look. The settings must have passed parseOptions(), or the
// number conversions may throw.
SkinLook skinLook(const SkinOptions& options)
{
    const auto get = [&options](const char* section, const char* key, const std::string& fallback) {
        return value(options, section, key, fallback);
    };
    // Every value has been checked against its type, so it reads as one.
    const auto colour = [&get](const char* section, const char* key, std::uint32_t fallback) {
        // Empty stands for "not given", which no checked value can be. "#3399FF" loses its '#' and
        // is read in base 16 as 0x3399FF.
        const std::string given = get(section, key, std::string());
        return given.empty() ? fallback : static_cast<std::uint32_t>(std::stoul(given.substr(1), nullptr, 16));
    };
    const auto number = [&get](const char* section, const char* key, int fallback) {
        const std::string given = get(section, key, std::string());
        return given.empty() ? fallback : std::stoi(given);
    };

    SkinLook look;
    // These lists fill the members by position, so they must follow the order of declaration in
    // SkinLook; two colours swapped would still compile.
    look.form = {colour("FORM", "Color", 0xF0F0F0), colour("FORM", "TextColor", 0x000000),
                 get("FORM", "FontFamily", std::string())};
    look.labelText = colour("LABEL", "TextColor", look.form.text);
    look.edit = {colour("EDIT", "Color", 0xFFFFFF),
                 colour("EDIT", "TextColor", 0x000000),
                 colour("EDIT", "BorderColor", 0x7A7A7A),
                 number("EDIT", "BorderWidth", 1),
                 number("EDIT", "BorderRadius", 0),
                 colour("EDIT", "HotBorderColor", 0x7A7A7A),
                 colour("EDIT", "FocusBorderColor", 0x3399FF),
                 colour("EDIT", "SelectionColor", 0x3399FF),
                 colour("EDIT", "SelectionTextColor", 0xFFFFFF)};
    SkinLook::Button& button = look.button;
    button.color = colour("BUTTON", "Color", 0xE1E1E1);
    button.text = colour("BUTTON", "TextColor", 0x000000);
    button.border = colour("BUTTON", "BorderColor", 0xADADAD);
    button.borderWidth = number("BUTTON", "BorderWidth", 1);
    button.borderRadius = number("BUTTON", "BorderRadius", 0);
    button.bold = get("BUTTON", "FontBold", "false") == "true";
    // A skin that sets just Color to #202020 gets a button that stays 0x202020 when hot or
    // pressed. The hot and focus borders have fixed defaults instead and do not follow the skin's
    // BorderColor.
    button.hotColor = colour("BUTTON", "HotColor", button.color);
    button.hotBorder = colour("BUTTON", "HotBorderColor", 0x0078D7);
    button.focusBorder = colour("BUTTON", "FocusBorderColor", 0x000000);
    button.pressedColor = colour("BUTTON", "PressedColor", button.color);
    button.pressedText = colour("BUTTON", "PressedTextColor", button.text);
    SkinLook::CheckBox& box = look.checkBox;
    box.text = colour("CHECKBOX", "TextColor", look.form.text);
    box.hotText = colour("CHECKBOX", "HotTextColor", look.form.text);
    box.box = colour("CHECKBOX", "BoxColor", 0xFFFFFF);
    box.boxBorder = colour("CHECKBOX", "BoxBorderColor", 0x333333);
    // Follows the box's border, unlike the button's hot border.
    box.hotBoxBorder = colour("CHECKBOX", "HotBoxBorderColor", box.boxBorder);
    box.check = colour("CHECKBOX", "CheckColor", 0x000000);
    box.boxSize = number("CHECKBOX", "BoxSize", 13);
    look.statusBar = {colour("STATUSBAR", "Color", look.form.color), colour("STATUSBAR", "TextColor", look.form.text),
                      colour("STATUSBAR", "BorderColor", 0xA0A0A0)};
    // 0 cannot come from a skin, as a Size is at least 6, so it clearly marks a font size left
    // out.
    look.dialog = {colour("DIALOG", "Color", look.form.color), colour("DIALOG", "TextColor", look.form.text),
                   number("DIALOG", "FontSize", 0)};
    return look;
}

} // namespace kestrival::skin
