// SPDX-License-Identifier: MIT
// Starts a program with a show command in its STARTUPINFO, as a shortcut set
// to "Minimised" or "Maximised" does, waits for its top-level window of the
// given title, and writes what Windows says of that window to a file, one
// "name=value" a line: iconic, zoomed, foreground (0 or 1), and the client
// area's size in pixels. Then it ends the program.
// Usage: kestrival_show_command_probe OUTPUT_FILE SHOW_COMMAND TITLE PROGRAM
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search
{
    DWORD process;
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK visit(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<Search*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (process == search->process && std::wcscmp(title, search->title) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc != 5) {
        std::fputws(L"usage: kestrival_show_command_probe OUTPUT_FILE SHOW_COMMAND TITLE PROGRAM\n", stderr);
        return 2;
    }
    // The client area in device pixels: Windows (8.1 on) and Wine (10 on)
    // give a process that is not DPI aware the sizes of DPI-aware windows
    // scaled to 96 dpi.
    SetProcessDPIAware();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(_wtoi(argv[2]));
    std::wstring commandLine = L"\"" + std::wstring(argv[4]) + L"\"";
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(argv[4], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        std::fwprintf(stderr, L"cannot start %ls: error %lu\n", argv[4], GetLastError());
        return 1;
    }
    Search search = {started.dwProcessId, argv[3], nullptr};
    for (int i = 0; i < 300 && !search.found; ++i) {
        Sleep(100);
        EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    }
    int status = 1;
    if (search.found) {
        // The window's state settles once the program has shown it.
        Sleep(2000);
        RECT client = {};
        GetClientRect(search.found, &client);
        if (FILE* out = _wfopen(argv[1], L"w")) {
            std::fprintf(out, "iconic=%d\nzoomed=%d\nforeground=%d\nclient=%ldx%ld\n", IsIconic(search.found) ? 1 : 0,
                         IsZoomed(search.found) ? 1 : 0, GetForegroundWindow() == search.found ? 1 : 0,
                         client.right - client.left, client.bottom - client.top);
            status = std::fclose(out) == 0 ? 0 : 1;
        }
    } else {
        std::fputws(L"the window did not appear\n", stderr);
    }
    TerminateProcess(started.hProcess, 0);
    WaitForSingleObject(started.hProcess, 10000);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return status;
}
