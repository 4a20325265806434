// SPDX-License-Identifier: MIT
// The built Windows programs, read as files: the window's executable carries
// MAINICON (one 16 x 16 image in 256 colours) and the manifest exactly once,
// and is a GUI program; kestrival-calc is a console program. The paths are
// opened in their wide forms, so a build folder with any letters will do.
#include "kestrival_test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Module
{
    explicit Module(const wchar_t* path)
        : handle(LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    { }
    ~Module()
    {
        if (handle)
            FreeLibrary(handle);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    HMODULE handle;
};

std::vector<std::string> resourceNames(HMODULE module, LPCSTR type)
{
    std::vector<std::string> names;
    EnumResourceNamesA(
        module, type,
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR list) -> BOOL {
            auto* out = reinterpret_cast<std::vector<std::string>*>(list);
            out->push_back(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&names));
    return names;
}

std::string resourceText(HMODULE module, LPCSTR name, LPCSTR type)
{
    HRSRC found = FindResourceA(module, name, type);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
}

// The subsystem field of a PE file's optional header.
int subsystem(const wchar_t* path)
{
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 0x40)
        return -1;
    const auto at = [&bytes](std::size_t offset) {
        return static_cast<unsigned char>(bytes.at(offset)) | static_cast<unsigned char>(bytes.at(offset + 1)) << 8;
    };
    const std::size_t pe = static_cast<std::size_t>(at(0x3C));
    return at(pe + 4 + 20 + 68);
}

// The programs' paths, UTF-8 in the build, as wide strings.
#define KESTRIVAL_WIDE(text) L"" text
const wchar_t* const kProgram = KESTRIVAL_WIDE(KESTRIVAL_EXE);
const wchar_t* const kTool = KESTRIVAL_WIDE(KESTRIVAL_CALC_EXE);

} // namespace

TEST(WindowsProgram, CarriesMainiconAndOneManifest)
{
    const Module program(kProgram);
    ASSERT_NE(program.handle, nullptr);
    EXPECT_EQ(resourceNames(program.handle, RT_GROUP_ICON), std::vector<std::string>{"MAINICON"});
    EXPECT_EQ(resourceNames(program.handle, RT_MANIFEST), std::vector<std::string>{"#1"});
    const std::string manifest = resourceText(program.handle, MAKEINTRESOURCEA(1), RT_MANIFEST);
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\" uiAccess=\"false\""), std::string::npos);

    // The icon group: one image, 16 x 16, 256 colours, 8 bits per pixel.
    const std::string group = resourceText(program.handle, "MAINICON", RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6u + 14u);
    const auto at = [&group](std::size_t i) { return static_cast<unsigned char>(group[i]); };
    EXPECT_EQ(at(4) | at(5) << 8, 1); // images
    EXPECT_EQ(at(6), 16); // width
    EXPECT_EQ(at(7), 16); // height
    EXPECT_EQ(at(12) | at(13) << 8, 8); // bits per pixel
}

TEST(WindowsProgram, WindowIsAGuiProgramAndTheToolAConsoleOne)
{
    EXPECT_EQ(subsystem(kProgram), IMAGE_SUBSYSTEM_WINDOWS_GUI);
    EXPECT_EQ(subsystem(kTool), IMAGE_SUBSYSTEM_WINDOWS_CUI);
}
