// SPDX-License-Identifier: MIT
// Reading the text of Options.dat.
#include "skin_format/skin_options.h"

#include "skin_format/skin_keys.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace kestrival::skin {

namespace {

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

} // namespace

// The division rounds down, so a limit should be a multiple of 1024 to be reported exactly: 65536
// reads "64 KiB".
SkinError tooLarge(const std::string& subject, std::size_t maxBytes)
{
    return SkinError(subject + " larger than " + std::to_string(maxBytes / 1024) + " KiB");
}

SkinOptions parseOptions(std::string_view text, const std::string& fileName)
{
    if (text.size() > kMaxOptionsBytes)
        throw tooLarge(fileName + ":", kMaxOptionsBytes);
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    SkinOptions options;
    std::string section;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        // A line ends at LF, CRLF or a bare CR.
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = trimmed(text.substr(0, end));
        if (end == std::string_view::npos)
            text = {};
        else
            text.remove_prefix(text.substr(end, 2) == "\r\n" ? end + 2 : end + 1);

        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']')
                lineError(fileName, lineNumber, "a section heading must end with ']'");
            const std::string_view name = trimmed(line.substr(1, line.size() - 2));
            if (!knownSection(name))
                lineError(fileName, lineNumber, "unknown section " + quoted(name));
            section = std::string(name);
            options[section];
            continue;
        }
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
        std::string checked = checkedValue(*rule, raw);
        if (checked.empty())
            lineError(fileName, lineNumber, "bad value " + quoted(raw) + " for " + std::string(key));
        options[section][std::string(key)] = std::move(checked);
    }
    return options;
}

} // namespace kestrival::skin
