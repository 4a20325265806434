// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include <iosfwd>

namespace kestrival::cli {

enum ExitCode { Success = 0, ConversionFailed = 1, WrongUsage = 2, OutputFailed = 3 };

// kestrival-calc [OPTIONS] [--] NOW PROMOTION
//
// arguments holds the program name first, as QCoreApplication::arguments()
// does. On success the 9 ship lines, an empty line, the 34 mob lines, an empty
// line and the 4 portal lines go to out in UTF-8; a rejected text puts the
// error's whole message on err, as the window's error box copies it; wrong
// usage a message naming the fault; an output that cannot be written gives
// OutputFailed.
int run(const QStringList& arguments, std::ostream& out, std::ostream& err);

// Decodes argv as UTF-8, exactly (a byte-order mark stays part of the text),
// and calls run(); an argument that is not valid UTF-8 is wrong usage.
int runWithArgv(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace kestrival::cli
