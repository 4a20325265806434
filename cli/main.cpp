// SPDX-License-Identifier: MIT
#include "cli/calc_tool.h"

#include <clocale>
#include <iostream>

#ifdef _WIN32
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <windows.h>

#include <shellapi.h>

#include <streambuf>
#include <string>

namespace {

// Standard output or error on a Windows console: the UTF-8 that the tool
// writes is shown through WriteConsoleW, so Cyrillic reads right whatever
// the console's code page. It is written when the stream is flushed, and
// at the latest when the buffer goes. Redirected to a file or a pipe, the
// streams are UTF-8 in the C library's text mode, so that each line ends
// in CR LF, as Windows text does.
class ConsoleBuffer : public std::streambuf
{
public:
    explicit ConsoleBuffer(HANDLE console)
        : m_console(console)
    { }

    ~ConsoleBuffer() override { sync(); }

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
        // The decoder keeps a UTF-8 sequence cut at the end for the next call.
        const QString text = m_decoder.decode(QByteArrayView(m_pending));
        m_pending.clear();
        DWORD written = 0;
        const auto* units = reinterpret_cast<const wchar_t*>(text.utf16());
        return text.isEmpty() || WriteConsoleW(m_console, units, static_cast<DWORD>(text.size()), &written, nullptr)
            ? 0
            : -1;
    }

private:
    HANDLE m_console;
    std::string m_pending;
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom};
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
