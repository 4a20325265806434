// SPDX-License-Identifier: MIT
#pragma once

#include "skin_format/zip_functions.h"

namespace kestrival::skin {

// The functions of the libzip this binary is linked with, for the tests and
// the fuzzers, which link it directly.
inline ZipFunctions linkedZipFunctions()
{
    ZipFunctions functions;
#define KESTRIVAL_ZIP_LINKED(name) functions.name = &::name;
    KESTRIVAL_ZIP_FUNCTIONS(KESTRIVAL_ZIP_LINKED)
#undef KESTRIVAL_ZIP_LINKED
    return functions;
}

} // namespace kestrival::skin
