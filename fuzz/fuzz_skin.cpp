// SPDX-License-Identifier: MIT
#include "skin/skin_options.h"
#include "skin/zip_functions.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace kestrival::skin;

namespace {

struct Rule
{
    std::string selector;
    std::vector<std::string> properties;
};

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// A value the sheet may carry: colours, pixels, keywords and a quoted plain
// font family, nothing that could end a declaration or a rule.
bool plainValue(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#' || c == ' '
            || c == '-';
    });
}

// Reads the sheet back: "selector { name: value; ... }" rules, one a line.
// Aborts on anything else.
std::vector<Rule> parsedSheet(std::string_view sheet)
{
    std::vector<Rule> rules;
    while (!sheet.empty()) {
        const std::size_t end = sheet.find('\n');
        if (end == std::string_view::npos)
            std::abort();
        const std::string_view line = sheet.substr(0, end);
        sheet.remove_prefix(end + 1);
        const std::size_t open = line.find('{');
        if (open == std::string_view::npos || line.back() != '}' || line.find('{', open + 1) != std::string_view::npos
            || line.find('}') != line.size() - 1)
            std::abort();
        Rule rule{std::string(trimmed(line.substr(0, open))), {}};
        std::string_view body = trimmed(line.substr(open + 1, line.size() - open - 2));
        while (!body.empty()) {
            const std::size_t semicolon = body.find(';');
            if (semicolon == std::string_view::npos)
                std::abort();
            const std::string_view declaration = body.substr(0, semicolon);
            body = trimmed(body.substr(semicolon + 1));
            const std::size_t colon = declaration.find(':');
            if (colon == std::string_view::npos || !plainValue(trimmed(declaration.substr(colon + 1))))
                std::abort();
            rule.properties.emplace_back(trimmed(declaration.substr(0, colon)));
        }
        rules.push_back(std::move(rule));
    }
    return rules;
}

} // namespace

// The first byte chooses what the rest is: an Options.dat text (even) or a
// packed skin (odd). Whatever the bytes, only SkinError may come out, and a
// skin that is read gives a style sheet with the program's own rules and
// declarations and nothing more: no value can add a declaration (";"), a
// rule ("{", "}") or anything else but a plain value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    SkinOptions options;
    try {
        const std::string text
            = data[0] % 2 == 0 ? std::string(bytes) : optionsFromArchive(bytes, "fuzz.asz", linkedZipFunctions());
        options = parseOptions(text, "Options.dat");
    } catch (const SkinError&) {
        return 0;
    }
    // Every declaration the program can write: the sheet with the optional
    // keys set, read back once.
    static const std::vector<Rule> allowed = [] {
        SkinOptions full;
        full["FORM"]["FontFamily"] = "Tahoma";
        full["DIALOG"]["FontSize"] = "12";
        return parsedSheet(styleSheet(full));
    }();
    const std::vector<Rule> rules = parsedSheet(styleSheet(options));
    if (rules.size() != allowed.size())
        std::abort();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].selector != allowed[i].selector)
            std::abort();
        for (const std::string& property : rules[i].properties) {
            if (std::count(allowed[i].properties.begin(), allowed[i].properties.end(), property)
                < std::count(rules[i].properties.begin(), rules[i].properties.end(), property))
                std::abort();
        }
    }
    return 0;
}
