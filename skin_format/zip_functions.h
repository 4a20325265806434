// SPDX-License-Identifier: MIT
#pragma once

#include <zip.h>

namespace kestrival::skin {

// The libzip functions that reading a packed skin needs. The program loads
// libzip only when it meets a packed skin, so that a start-up without one
// does not pay for loading it and its cryptography library; tests and
// fuzzers link it directly.
#define KESTRIVAL_ZIP_FUNCTIONS(X)                                                                                     \
    X(zip_discard)                                                                                                     \
    X(zip_error_fini)                                                                                                  \
    X(zip_error_init)                                                                                                  \
    X(zip_error_strerror)                                                                                              \
    X(zip_fclose)                                                                                                      \
    X(zip_file_strerror)                                                                                               \
    X(zip_fopen_index)                                                                                                 \
    X(zip_fread)                                                                                                       \
    X(zip_get_num_entries)                                                                                             \
    X(zip_name_locate)                                                                                                 \
    X(zip_open_from_source)                                                                                            \
    X(zip_source_buffer_create)                                                                                        \
    X(zip_source_free)                                                                                                 \
    X(zip_stat_index)                                                                                                  \
    X(zip_stat_init)                                                                                                   \
    X(zip_strerror)

struct ZipFunctions
{
#define KESTRIVAL_ZIP_MEMBER(name) decltype(&::name) name = nullptr;
    KESTRIVAL_ZIP_FUNCTIONS(KESTRIVAL_ZIP_MEMBER)
#undef KESTRIVAL_ZIP_MEMBER
};

} // namespace kestrival::skin
