// SPDX-License-Identifier: MIT
// Runs a command line exactly as written, as Windows runs the uninstall
// command of an entry among the installed programs (CreateProcess with no
// program name, the first word taken as the program, a blank in an
// unquoted last argument kept), waits for it and exits with its status.
// Usage: command_line "COMMAND LINE"
#include <windows.h>

#include <cwchar>
#include <string>

int wmain(int count, wchar_t** arguments)
{
    if (count != 2) {
        std::fwprintf(stderr, L"usage: command_line \"COMMAND LINE\"\n");
        return 125;
    }
    std::wstring line = arguments[1];
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fwprintf(stderr, L"command_line: cannot run %ls (error %lu)\n", line.c_str(), GetLastError());
        return 126;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 126;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
