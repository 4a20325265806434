// SPDX-License-Identifier: MIT
#include "skin_format/skin_options.h"
#include "skin_format/zip_linked.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

using namespace kestrival::skin;

namespace {

// Feeds arbitrary bytes to the skin reader as an options text or a packed archive, then checks the
// look derived from them. A SkinError is an accepted refusal and ends the run quietly; a broken
// range goes through require to abort, which the fuzzer records as a crash, as it does any other
// exception that escapes. Unlike assert, require also works in builds with NDEBUG.
void require(bool holds)
{
    if (!holds)
        std::abort();
}

// 24 bits at most: 0xFFFFFF passes and 0x1000000 fails. The type is unsigned, so there is no lower
// bound to test.
bool colour(std::uint32_t value) { return value <= 0xFFFFFF; }

// Both ends are allowed; used for border widths and corner radii.
bool pixels(int value) { return value >= 0 && value <= 9; }

// A font family the window may be given: letters, digits, blanks and "-".
bool plainFamily(std::string_view family)
{
    // An empty family passes. The ranges are spelled out so that the locale has no say, and every
    // byte of a non-ASCII letter fails.
    return family.size() <= 64 && std::all_of(family.begin(), family.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '
                   || c == '-';
           });
}

} // namespace

// The first byte chooses what the rest is: an Options.dat text (even) or a
// packed skin (odd). Whatever the bytes, only SkinError may come out, and a
// skin that is read gives a look whose every value is one the format allows.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Without a first byte there is nothing to choose by, and size - 1 below would wrap around to
    // a huge length.
    if (size == 0)
        return 0;
    // An input of one byte leaves an empty view, which is still passed on as a text or an archive.
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    SkinOptions options;
    try {
        // Unpacking sits inside the try block with parsing, since either may refuse the bytes. A
        // first byte of 2 takes the rest as text, 3 as an archive.
        const std::string text
            = data[0] % 2 == 0 ? std::string(bytes) : optionsFromArchive(bytes, "fuzz.asz", linkedZipFunctions());
        options = parseOptions(text, "Options.dat");
    } catch (const SkinError&) {
        return 0;
    }
    // Outside the try block on purpose of the check: once the options have parsed, even a
    // SkinError from here escapes and counts as a failure.
    const SkinLook look = skinLook(options);
    // The colours are listed by hand, so one added to SkinLook is checked only when it is added
    // here as well.
    for (const std::uint32_t value : {look.form.color,
                                      look.form.text,
                                      look.labelText,
                                      look.edit.color,
                                      look.edit.text,
                                      look.edit.border,
                                      look.edit.hotBorder,
                                      look.edit.focusBorder,
                                      look.edit.selection,
                                      look.edit.selectionText,
                                      look.button.color,
                                      look.button.text,
                                      look.button.border,
                                      look.button.hotColor,
                                      look.button.hotBorder,
                                      look.button.focusBorder,
                                      look.button.pressedColor,
                                      look.button.pressedText,
                                      look.checkBox.text,
                                      look.checkBox.hotText,
                                      look.checkBox.box,
                                      look.checkBox.boxBorder,
                                      look.checkBox.hotBoxBorder,
                                      look.checkBox.check,
                                      look.statusBar.color,
                                      look.statusBar.text,
                                      look.statusBar.border,
                                      look.dialog.color,
                                      look.dialog.text})
        require(colour(value));
    for (const int value :
         {look.edit.borderWidth, look.edit.borderRadius, look.button.borderWidth, look.button.borderRadius})
        require(pixels(value));
    require(look.checkBox.boxSize >= 6 && look.checkBox.boxSize <= 32);
    // Zero is allowed beside the range 6 to 32, so 1 to 5 fail; the box size above has no such
    // exception.
    require(look.dialog.fontSize == 0 || (look.dialog.fontSize >= 6 && look.dialog.fontSize <= 32));
    require(plainFamily(look.form.fontFamily));
    return 0;
}
