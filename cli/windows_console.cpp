// SPDX-License-Identifier: MIT
#include "cli/windows_console.h"

#include <QString>
#include <QStringDecoder>

#include <shellapi.h>

#include <iostream>
#include <streambuf>
#include <string>

namespace kestrival::cli {

namespace {

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

} // namespace

QStringList commandLineArguments()
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList arguments;
    for (int i = 0; wide && i < count; ++i)
        arguments.append(QString::fromWCharArray(wide[i]));
    LocalFree(wide);
    return arguments;
}

// A Windows console as a stream's buffer, written when the stream is
// flushed and when the buffer goes.
class StandardStreams::ConsoleBuffer : public std::streambuf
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

StandardStreams::StandardStreams()
    : m_outConsole(std::make_unique<ConsoleBuffer>(GetStdHandle(STD_OUTPUT_HANDLE)))
    , m_errConsole(std::make_unique<ConsoleBuffer>(GetStdHandle(STD_ERROR_HANDLE)))
    , m_consoleOut(std::make_unique<std::ostream>(m_outConsole.get()))
    , m_consoleErr(std::make_unique<std::ostream>(m_errConsole.get()))
    , m_out(isConsole(GetStdHandle(STD_OUTPUT_HANDLE)) ? m_consoleOut.get() : &std::cout)
    , m_err(isConsole(GetStdHandle(STD_ERROR_HANDLE)) ? m_consoleErr.get() : &std::cerr)
{ }

// The streams go before their buffers, which write what is left.
StandardStreams::~StandardStreams() = default;

} // namespace kestrival::cli
