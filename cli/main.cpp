// SPDX-License-Identifier: MIT
#include "cli/calc_tool.h"

#include <clocale>
#include <iostream>

#ifdef _WIN32
#include "cli/windows_console.h"

int main()
{
    std::setlocale(LC_ALL, "");
    kestrival::cli::StandardStreams streams;
    const int status = kestrival::cli::run(kestrival::cli::commandLineArguments(), streams.out(), streams.err());
    // On a console, error text waits in memory until a flush.
    streams.err().flush();
    return status;
}

#else

int main(int argc, char* argv[])
{
    // Without this call the process stays in the "C" locale, where currentDecimalSeparator() gives
    // "." whatever the user's regional settings.
    std::setlocale(LC_ALL, "");
    return kestrival::cli::runWithArgv(argc, argv, std::cout, std::cerr);
}

#endif
