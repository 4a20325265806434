// SPDX-License-Identifier: MIT
// Reads the clipboard as another Windows program does, through the system
// alone: prints the numbers of the formats it is offered in, blank
// separated, on a line, then its Unicode text as UTF-8. Exits 1 where the
// clipboard cannot be opened or holds no Unicode text.
// Usage: clipboard_reader
#include <windows.h>

#include <string>

namespace {

void write(const std::string& bytes)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

} // namespace

int main()
{
    // The program that filled it may hold it open a moment.
    bool opened = false;
    for (int attempt = 0; attempt < 100 && !opened; ++attempt) {
        opened = OpenClipboard(nullptr) != 0;
        if (!opened)
            Sleep(50);
    }
    if (!opened)
        return 1;
    std::string formats;
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
        formats += std::to_string(format) + ' ';
    write(formats + '\n');
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    if (!text) {
        CloseClipboard();
        return 1;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? std::size_t(size - 1) : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    GlobalUnlock(data);
    CloseClipboard();
    write(utf8);
    return 0;
}
