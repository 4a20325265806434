// SPDX-License-Identifier: MIT
#include "skin/zip_functions.h"

namespace kestrival::skin {

// Takes the address of each listed libzip function in the linked library, leaving no pointer in
// the result null.
ZipFunctions linkedZipFunctions()
{
    ZipFunctions functions;
#define KESTRIVAL_ZIP_LINKED(name) functions.name = &::name;
    KESTRIVAL_ZIP_FUNCTIONS(KESTRIVAL_ZIP_LINKED)
#undef KESTRIVAL_ZIP_LINKED
    return functions;
}

} // namespace kestrival::skin
