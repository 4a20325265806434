// SPDX-License-Identifier: MIT
#include "cli/calc_tool.h"

#include <clocale>
#include <iostream>

#ifdef _WIN32
#include <QString>
#include <QStringList>

#include <windows.h>

#include <shellapi.h>

#include <streambuf>
#include <string>

namespace {

// Standard output or error on a Windows console: the UTF-8 that the tool
// writes is shown through WriteConsoleW, so Cyrillic reads right whatever
// the console's code page. Redirected to a file or a pipe, the streams stay
// plain UTF-8 bytes.
class ConsoleBuffer : public std::streambuf
{
public:
    explicit ConsoleBuffer(HANDLE console)
        : m_console(console)
    { }

protected:
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof())
            m_pending.push_back(traits_type::to_char_type(c));
        return c == traits_type::eof() ? traits_type::not_eof(c) : c;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        m_pending.append(text, static_cast<std::size_t>(count));
        return count;
    }

    int sync() override
    {
        // Only whole characters: a UTF-8 sequence cut at the end waits.
        std::size_t whole = m_pending.size();
        for (std::size_t back = 1; back <= 3 && back <= m_pending.size(); ++back) {
            const auto byte = static_cast<unsigned char>(m_pending[m_pending.size() - back]);
            if ((byte & 0xC0) == 0xC0) {
                const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
                if (length > back)
                    whole = m_pending.size() - back;
                break;
            }
            if ((byte & 0xC0) != 0x80)
                break;
        }
        const QString text = QString::fromUtf8(m_pending.data(), static_cast<qsizetype>(whole));
        m_pending.erase(0, whole);
        DWORD written = 0;
        const auto* units = reinterpret_cast<const wchar_t*>(text.utf16());
        return text.isEmpty() || WriteConsoleW(m_console, units, static_cast<DWORD>(text.size()), &written, nullptr)
            ? 0
            : -1;
    }

private:
    HANDLE m_console;
    std::string m_pending;
};

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

} // namespace

// Windows hands the command line over as UTF-16: it is read as such, so
// every argument arrives exactly as typed, whatever the ANSI code page.
int main()
{
    std::setlocale(LC_ALL, "");
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList arguments;
    for (int i = 0; wide && i < count; ++i)
        arguments.append(QString::fromWCharArray(wide[i]));
    LocalFree(wide);

    ConsoleBuffer outConsole(GetStdHandle(STD_OUTPUT_HANDLE));
    ConsoleBuffer errConsole(GetStdHandle(STD_ERROR_HANDLE));
    std::ostream consoleOut(&outConsole);
    std::ostream consoleErr(&errConsole);
    std::ostream& out = isConsole(GetStdHandle(STD_OUTPUT_HANDLE)) ? consoleOut : std::cout;
    std::ostream& err = isConsole(GetStdHandle(STD_ERROR_HANDLE)) ? consoleErr : std::cerr;
    const int status = kestrival::cli::run(arguments, out, err);
    err.flush();
    return status;
}

#else

int main(int argc, char* argv[])
{
    std::setlocale(LC_ALL, "");
    return kestrival::cli::runWithArgv(argc, argv, std::cout, std::cerr);
}

#endif
