// SPDX-License-Identifier: MIT
#include "skin_format/skin_options.h"
#include "skin_format/zip_linked.h"
#include "tests/support/zip_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <utility>
#include <vector>

using namespace kestrival::skin;
using kestrival::tests::zipOf;

namespace {

std::string errorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const SkinError& error) {
        return error.what();
    }
    // The marker differs from the expected messages, so input that is wrongly accepted shows up as
    // an ordinary mismatch. Exceptions other than SkinError pass through and fail the test.
    return "(none)";
}

} // namespace

TEST(SkinOptions, ReadsSectionsKeysAndComments)
{
    // The text mixes CRLF and LF, starts with a UTF-8 byte order mark and has no line end after
    // its last setting. Spaces around headings, keys and values are dropped. A # makes a comment
    // at the start of a line but is part of the value after an equals sign.
    const SkinOptions options = parseOptions("\xEF\xBB\xBF; a comment\r\n"
                                             "# another\n"
                                             "\n"
                                             "[FORM]\n"
                                             "  Color =  #A0B0C0  \r\n"
                                             "[ BUTTON ]\n"
                                             "FontBold=true\n"
                                             "BorderRadius = 4\n"
                                             "[DIALOG]\n"
                                             "FontSize = 12",
                                             "Options.dat");
    // Values are still text at this stage; skinLook turns them into numbers. A missing section or
    // key makes at() throw, which also fails the test.
    EXPECT_EQ(options.at("FORM").at("Color"), "#A0B0C0");
    EXPECT_EQ(options.at("BUTTON").at("FontBold"), "true");
    EXPECT_EQ(options.at("BUTTON").at("BorderRadius"), "4");
    EXPECT_EQ(options.at("DIALOG").at("FontSize"), "12");
}

TEST(SkinOptions, ReadsOldMacLineEnds)
{
    // A file that starts with a comment must not turn into one long comment.
    const SkinOptions options = parseOptions("; Elegant\r[FORM]\rColor = #405060\r[EDIT]\rColor = #FFFFFF", "x.dat");
    EXPECT_EQ(options.at("FORM").at("Color"), "#405060");
    EXPECT_EQ(options.at("EDIT").at("Color"), "#FFFFFF");
}

TEST(SkinOptions, NamesTheFileAndLineOfEveryFault)
{
    struct Row
    {
        const char* name;
        // Some literals are split in two after a \x escape. Such an escape takes every hexadecimal
        // digit that follows, so in one piece \x9B would also swallow the 2 of 2J.
        std::string text;
        // An echoed value is cut after 40 bytes, and a character that would straddle the cut is
        // left out whole: 39 letters plus a two-byte character make 41 bytes, so the 39 letters
        // and the dots remain. Control characters and stray bytes become question marks, invisible
        // formatting characters their code point. The backslash in ?\? keeps the two marks and the
        // apostrophe from forming a trigraph.
        std::string message;
    };
    // Lines count from 1, and blank and comment lines count too. The size limit covers the text as
    // a whole, so its message has no line. That row is nothing but semicolons, which would pass as
    // one long comment if it were not a byte over 64 KiB.
    const Row rows[] = {
        {"setting before a section", "Color = #FFFFFF\n", "x.dat, line 1: a setting before the first [SECTION]"},
        {"unknown section", "[FORM]\n[WINDOW]\n", "x.dat, line 2: unknown section 'WINDOW'"},
        {"unclosed heading", "\n\n[FORM\n", "x.dat, line 3: a section heading must end with ']'"},
        {"unknown key", "[EDIT]\nColour = #FFFFFF\n", "x.dat, line 2: 'Colour' is not a key of section [EDIT]"},
        {"key of another section", "[LABEL]\nFontBold = true\n",
         "x.dat, line 2: 'FontBold' is not a key of section [LABEL]"},
        {"no equals sign", "[FORM]\nColor #FFFFFF\n",
         "x.dat, line 2: expected 'Key = Value', a [SECTION] or a comment"},
        {"short colour", "[FORM]\nColor = #FFF\n", "x.dat, line 2: bad value '#FFF' for Color"},
        {"named colour", "[FORM]\nColor = red\n", "x.dat, line 2: bad value 'red' for Color"},
        {"style sheet smuggled into a colour", "[FORM]\nColor = #FFFFFF; } QWidget { image: url(/etc/passwd)\n",
         "x.dat, line 2: bad value '#FFFFFF; } QWidget { image: url(/etc/pas...' for Color"},
        {"quote in a font family", "[FORM]\nFontFamily = Tahoma\"; }\n",
         "x.dat, line 2: bad value 'Tahoma\"; }' for FontFamily"},
        {"pixels out of range", "[EDIT]\nBorderWidth = 12\n", "x.dat, line 2: bad value '12' for BorderWidth"},
        {"negative pixels", "[EDIT]\nBorderRadius = -1\n", "x.dat, line 2: bad value '-1' for BorderRadius"},
        {"font size too small", "[DIALOG]\nFontSize = 5\n", "x.dat, line 2: bad value '5' for FontSize"},
        {"boolean spelled otherwise", "[BUTTON]\nFontBold = yes\n", "x.dat, line 2: bad value 'yes' for FontBold"},
        {"control characters are not echoed", "[FORM]\nColor = \x1b[2J\n", "x.dat, line 2: bad value '?[2J' for Color"},
        {"C1 controls are not echoed",
         "[FORM]\nColor = a\xC2\x9B"
         "2J\n",
         "x.dat, line 2: bad value 'a?2J' for Color"},
        {"a right-to-left override is shown escaped",
         "[FORM]\nColor = \xE2\x80\xAE"
         "FFFFFF#\n",
         "x.dat, line 2: bad value '<U+202E>FFFFFF#' for Color"},
        {"isolates and zero-width characters too",
         "[FORM]\nColor = \xE2\x81\xA6#\xE2\x80\x8B"
         "1\xE2\x81\xA9\n",
         "x.dat, line 2: bad value '<U+2066>#<U+200B>1<U+2069>' for Color"},
        {"bytes that are not UTF-8", "[FORM]\nColor = \xFF\xD0\n", "x.dat, line 2: bad value '?\?' for Color"},
        {"a long value is cut between characters", "[FORM]\nColor = " + std::string(39, 'a') + "\xD0\xAF\n",
         "x.dat, line 2: bad value '" + std::string(39, 'a') + "...' for Color"},
        {"a bare CR ends a line", "; comment\r[FORM]\rColor = red\r", "x.dat, line 3: bad value 'red' for Color"},
        {"CRLF counts as one line end", "[FORM]\r\n\r\nColor = red\r\n", "x.dat, line 3: bad value 'red' for Color"},
        {"larger than 64 KiB", std::string(64 * 1024 + 1, ';'), "x.dat: larger than 64 KiB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(errorOf([&] { parseOptions(row.text, "x.dat"); }), row.message);
    }
}

TEST(SkinArchive, ReadsOptionsDatFromTheRoot)
{
    const std::string archive = zipOf({{"readme.txt", "hello"}, {"Options.dat", "[FORM]\nColor = #123456\n"}});
    // The text comes back exactly as it was packed; checking it is left to parseOptions. The entry
    // in front of Options.dat makes no difference.
    EXPECT_EQ(optionsFromArchive(archive, "E.asz", linkedZipFunctions()), "[FORM]\nColor = #123456\n");
}

TEST(SkinArchive, RefusesDamagedIncompleteAndOversizedArchives)
{
    const std::string good = zipOf({{"Options.dat", "[FORM]\n"}});
    // A zip keeps its directory at the end, so the first half alone has none.
    std::string truncated = good.substr(0, good.size() / 2);
    std::string flipped = good;
    // XOR with a nonzero value is sure to change the byte. Which part of the archive it hits
    // depends on the layout, so the check at the end asks for some error and not for a certain
    // message.
    flipped[flipped.size() / 3] ^= 0x55;
    std::vector<std::pair<std::string, std::string>> many;
    // One entry more than the 64 that are allowed.
    many.reserve(65);
    for (int i = 0; i < 65; ++i)
        many.emplace_back("file" + std::to_string(i), "x");

    struct Row
    {
        const char* name;
        std::string archive;
        std::string messageStart;
    };
    // Two size limits are at work: 1 MiB for the archive and 64 KiB for the unpacked Options.dat.
    // The row that unpacks too far holds 1 MiB of semicolons, so it reaches the second limit only
    // because zipOf packs them smaller; stored as they are, they would trip the first. An
    // Options.dat inside a folder counts as missing.
    const Row rows[] = {
        {"not a zip at all", "PK no really", "E.asz: not a readable zip archive"},
        {"empty file: an archive with nothing in it", "", "E.asz: Options.dat is missing"},
        {"cut in half", truncated, "E.asz: not a readable zip archive"},
        {"nested folder only", zipOf({{"Elegant/Options.dat", "[FORM]\n"}}), "E.asz: Options.dat is missing"},
        {"no Options.dat", zipOf({{"Other.dat", "[FORM]\n"}}), "E.asz: Options.dat is missing"},
        {"unpacks beyond 64 KiB", zipOf({{"Options.dat", std::string(std::size_t{1024} * 1024, ';')}}),
         "E.asz: Options.dat is larger than 64 KiB"},
        {"too many entries", zipOf(many), "E.asz: more than 64 entries"},
        {"larger than 1 MiB", std::string(1024 * 1024 + 1, 'x'), "E.asz: larger than 1024 KiB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // rfind with position 0 tries the very start only, so the result is 0 when the message
        // begins with messageStart and npos otherwise. The archive is read a second time only on
        // failure, to show the full message.
        EXPECT_EQ(
            errorOf([&] { optionsFromArchive(row.archive, "E.asz", linkedZipFunctions()); }).rfind(row.messageStart, 0),
            0u)
            << errorOf([&] { optionsFromArchive(row.archive, "E.asz", linkedZipFunctions()); });
    }
    // A damaged byte is caught either when the archive is opened or when
    // Options.dat is read, never passed on.
    const std::string message
        = errorOf([&] { parseOptions(optionsFromArchive(flipped, "E.asz", linkedZipFunctions()), "E.asz"); });
    EXPECT_NE(message, "(none)");
}

TEST(SkinLook, TakesEveryGivenValue)
{
    // A colour #RRGGBB becomes the number 0xRRGGBB, with hexadecimal digits in either case:
    // #0a0B0c gives 0x0A0B0C. FontSize 6 is the smallest size accepted, as 5 is refused above.
    const SkinLook look
        = skinLook(parseOptions("[FORM]\nColor = #010203\nTextColor = #0a0B0c\nFontFamily = DejaVu Sans\n"
                                "[EDIT]\nBorderWidth = 2\nBorderRadius = 9\nSelectionColor = #FFFFFE\n"
                                "[BUTTON]\nFontBold = true\nHotColor = #212223\n"
                                "[CHECKBOX]\nBoxSize = 32\n"
                                "[DIALOG]\nFontSize = 6\n",
                                "x"));
    EXPECT_EQ(look.form.color, 0x010203u);
    EXPECT_EQ(look.form.text, 0x0A0B0Cu);
    EXPECT_EQ(look.form.fontFamily, "DejaVu Sans");
    EXPECT_EQ(look.edit.borderWidth, 2);
    EXPECT_EQ(look.edit.borderRadius, 9);
    EXPECT_EQ(look.edit.selection, 0xFFFFFEu);
    EXPECT_TRUE(look.button.bold);
    EXPECT_EQ(look.button.hotColor, 0x212223u);
    EXPECT_EQ(look.checkBox.boxSize, 32);
    EXPECT_EQ(look.dialog.fontSize, 6);
}

// A key left out takes its default, and some defaults are another key's value.
TEST(SkinLook, LeftOutKeysTakeTheirDefaults)
{
    // With no options at all, each field must come from its default.
    const SkinLook standard = skinLook({});
    EXPECT_EQ(standard.form.color, 0xF0F0F0u);
    EXPECT_EQ(standard.form.fontFamily, "");
    EXPECT_EQ(standard.edit.border, 0x7A7A7Au);
    EXPECT_EQ(standard.edit.borderWidth, 1);
    EXPECT_EQ(standard.edit.borderRadius, 0);
    EXPECT_EQ(standard.edit.focusBorder, 0x3399FFu);
    EXPECT_FALSE(standard.button.bold);
    EXPECT_EQ(standard.button.hotBorder, 0x0078D7u);
    EXPECT_EQ(standard.checkBox.boxSize, 13);
    // A file cannot ask for 0, since even 5 is refused as too small, so 0 tells that the key was
    // left out.
    EXPECT_EQ(standard.dialog.fontSize, 0);

    // The five colours all differ, so a default taken from the wrong key shows up as a wrong
    // number.
    const SkinLook look = skinLook(parseOptions("[FORM]\nColor = #010203\nTextColor = #040506\n"
                                                "[BUTTON]\nColor = #111213\nTextColor = #141516\n"
                                                "[CHECKBOX]\nBoxBorderColor = #212223\n",
                                                "x"));
    struct Row
    {
        const char* key;
        std::uint32_t value, expected;
    };
    // Hot and pressed button colours fall back to the button's own, and the hot box border to the
    // plain box border. Label, check box, status bar and dialog take theirs from FORM. CHECKBOX
    // HotTextColor thus ends at the form's 0x040506, as the check box has no TextColor here
    // either.
    const Row rows[] = {
        {"LABEL TextColor", look.labelText, 0x040506},
        {"BUTTON HotColor", look.button.hotColor, 0x111213},
        {"BUTTON PressedColor", look.button.pressedColor, 0x111213},
        {"BUTTON PressedTextColor", look.button.pressedText, 0x141516},
        {"CHECKBOX TextColor", look.checkBox.text, 0x040506},
        {"CHECKBOX HotTextColor", look.checkBox.hotText, 0x040506},
        {"CHECKBOX HotBoxBorderColor", look.checkBox.hotBoxBorder, 0x212223},
        {"STATUSBAR Color", look.statusBar.color, 0x010203},
        {"STATUSBAR TextColor", look.statusBar.text, 0x040506},
        {"DIALOG Color", look.dialog.color, 0x010203},
        {"DIALOG TextColor", look.dialog.text, 0x040506},
    };
    // The key is printed on failure because the two numbers alone would not tell which row went
    // wrong.
    for (const Row& row : rows)
        EXPECT_EQ(row.value, row.expected) << row.key;
}
