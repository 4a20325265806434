// SPDX-License-Identifier: MIT
#include "skin/skin_options.h"
#include "skin/zip_functions.h"

#include <cstdlib>
#include <string>
#include <string_view>

using namespace kestrival::skin;

// The first byte chooses what the rest is: an Options.dat text (even) or a
// packed skin (odd). Whatever the bytes, only SkinError may come out, and a
// skin that is read gives a style sheet whose rules are all the program's
// own: no value can open or close a rule.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        const std::string text
            = data[0] % 2 == 0 ? std::string(bytes) : optionsFromArchive(bytes, "fuzz.asz", linkedZipFunctions());
        const SkinOptions options = parseOptions(text, "Options.dat");
        const std::string sheet = styleSheet(options);
        const std::string plain = styleSheet(SkinOptions());
        std::size_t opened = 0;
        std::size_t plainOpened = 0;
        for (char c : sheet)
            opened += c == '{' || c == '}';
        for (char c : plain)
            plainOpened += c == '{' || c == '}';
        if (opened != plainOpened)
            std::abort();
    } catch (const SkinError&) { }
    return 0;
}
