// SPDX-License-Identifier: MIT
// Runs a console program in a console of its own and prints what that
// console's screen shows afterwards, as UTF-8 with LF line ends, each line
// without its trailing blanks and the empty lines at the end left off; the
// program's exit code becomes the probe's. The screen is 200 columns wide
// and 500 lines high, so that nothing wraps or scrolls away.
// Usage: console_probe PROGRAM [ARGUMENT]...
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// The command line of the program: each argument quoted for
// CommandLineToArgvW, backslashes before a quote doubled.
std::wstring commandLine(int count, wchar_t** arguments)
{
    std::wstring line;
    for (int i = 1; i < count; ++i) {
        if (!line.empty())
            line += L' ';
        line += L'"';
        std::size_t backslashes = 0;
        for (const wchar_t* c = arguments[i]; *c; ++c) {
            if (*c == L'\\') {
                ++backslashes;
                continue;
            }
            line.append(*c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
            backslashes = 0;
            line += *c;
        }
        line.append(2 * backslashes, L'\\');
        line += L'"';
    }
    return line;
}

std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

int fail(HANDLE report, const char* what)
{
    const std::string message = std::string("console_probe: ") + what + "\n";
    DWORD written = 0;
    WriteFile(report, message.data(), DWORD(message.size()), &written, nullptr);
    return 125;
}

} // namespace

int wmain()
{
    // The probe reports through the handles it was given, which the console
    // it makes would replace.
    const HANDLE report = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 2)
        return fail(errors, "usage: console_probe PROGRAM [ARGUMENT]...");

    FreeConsole();
    if (!AllocConsole())
        return fail(errors, "cannot make a console");
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &inheritable, OPEN_EXISTING, 0, nullptr);
    const HANDLE keyboard = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        &inheritable, OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE || keyboard == INVALID_HANDLE_VALUE)
        return fail(errors, "cannot open the console");
    constexpr SHORT kColumns = 200;
    constexpr SHORT kLines = 500;
    if (!SetConsoleScreenBufferSize(screen, {kColumns, kLines}))
        return fail(errors, "cannot size the console's screen");

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = keyboard;
    startup.hStdOutput = screen;
    startup.hStdError = screen;
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine(count, arguments);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return fail(errors, "cannot start the program");
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);

    std::vector<std::wstring> rows;
    for (SHORT y = 0; y < kLines; ++y) {
        std::wstring row(std::size_t(kColumns), L' ');
        DWORD read = 0;
        if (!ReadConsoleOutputCharacterW(screen, row.data(), kColumns, {0, y}, &read))
            return fail(errors, "cannot read the console's screen");
        row.resize(read);
        row.erase(row.find_last_not_of(L' ') + 1);
        rows.push_back(row);
    }
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    std::string text;
    for (const std::wstring& row : rows)
        text += utf8(row) + "\n";
    DWORD written = 0;
    WriteFile(report, text.data(), DWORD(text.size()), &written, nullptr);
    return int(exitCode);
}
