// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include <windows.h>

#include <memory>
#include <ostream>

namespace kestrival::cli {

// The tool's arguments as Windows hands them over, in UTF-16: every
// argument arrives exactly as typed, whatever the ANSI code page.
QStringList commandLineArguments();

// Standard output and error as the tool writes them on Windows: on a
// console, the UTF-8 that the tool writes is shown through WriteConsoleW,
// so Cyrillic reads right whatever the console's code page; it is written
// when the stream is flushed, and at the latest when the streams go.
// Redirected to a file or a pipe, they are std::cout and std::cerr, UTF-8
// in the C library's text mode, so that each line ends in CR LF, as
// Windows text does.
class StandardStreams
{
public:
    StandardStreams();
    ~StandardStreams();

    std::ostream& out() { return *m_out; }
    std::ostream& err() { return *m_err; }

private:
    class ConsoleBuffer;
    std::unique_ptr<ConsoleBuffer> m_outConsole;
    std::unique_ptr<ConsoleBuffer> m_errConsole;
    std::unique_ptr<std::ostream> m_consoleOut;
    std::unique_ptr<std::ostream> m_consoleErr;
    std::ostream* m_out;
    std::ostream* m_err;
};

} // namespace kestrival::cli
