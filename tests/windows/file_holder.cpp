// SPDX-License-Identifier: MIT
// Holds a file or a folder as the programs of a Windows machine do beside an
// installer: a scanner or a backup tool that reads a file, a program that
// loaded a library, a command prompt standing in a folder. It writes the
// file READY once it holds the path and lets go when READY is deleted.
// Usage: file_holder read|library|folder PATH READY [TRIGGER]
//   read     opens PATH for reading, shared for reading only
//   library  maps PATH as the loader maps a library
//   folder   makes PATH its current folder
// With TRIGGER, it writes READY at once, waits until that file is written,
// then takes PATH and writes READY.held: a program that takes a file while
// an installer writes the others.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

bool writeTime(const wchar_t* path, FILETIME* time)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return false;
    *time = data.ftLastWriteTime;
    return true;
}

bool hold(const wchar_t* mode, const wchar_t* path)
{
    if (std::wcscmp(mode, L"read") == 0)
        return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
            != INVALID_HANDLE_VALUE;
    if (std::wcscmp(mode, L"library") == 0) {
        // As the loader maps a library: an image section of the file,
        // whose handle is then closed. (LoadLibrary itself would take a
        // library of Wine's own of the same name, zlib1.dll among them.)
        HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_EXECUTE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        HANDLE section = CreateFileMappingW(file, nullptr, PAGE_EXECUTE_READ | SEC_IMAGE, 0, 0, nullptr);
        CloseHandle(file);
        return section && MapViewOfFile(section, FILE_MAP_READ | FILE_MAP_EXECUTE, 0, 0, 0);
    }
    if (std::wcscmp(mode, L"folder") == 0)
        return SetCurrentDirectoryW(path) != 0;
    return false;
}

// Creates an empty file.
bool touch(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

} // namespace

int wmain(int count, wchar_t** arguments)
{
    if (count != 4 && count != 5) {
        std::fwprintf(stderr, L"usage: file_holder read|library|folder PATH READY [TRIGGER]\n");
        return 2;
    }
    const wchar_t* mode = arguments[1];
    const wchar_t* path = arguments[2];
    const std::wstring ready = arguments[3];
    if (count == 5) {
        // READY says that it watches; READY.held, that it took the path.
        const wchar_t* trigger = arguments[4];
        FILETIME before{};
        const bool existed = writeTime(trigger, &before);
        if (!touch(ready))
            return 1;
        FILETIME now{};
        while (!writeTime(trigger, &now) || (existed && CompareFileTime(&now, &before) == 0)) {
            if (GetFileAttributesW(ready.c_str()) == INVALID_FILE_ATTRIBUTES)
                return 0;
            Sleep(1);
        }
        if (hold(mode, path))
            touch(ready + L".held");
    } else {
        // A file that another holder has just let go may still be closing.
        bool held = false;
        for (int attempt = 0; attempt < 200 && !held; ++attempt) {
            held = hold(mode, path);
            if (!held)
                Sleep(10);
        }
        if (!held) {
            std::fwprintf(stderr, L"file_holder: cannot hold %ls (error %lu)\n", path, GetLastError());
            return 1;
        }
        if (!touch(ready))
            return 1;
    }
    while (GetFileAttributesW(ready.c_str()) != INVALID_FILE_ATTRIBUTES)
        Sleep(10);
    return 0;
}
