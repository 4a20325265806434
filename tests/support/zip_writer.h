// SPDX-License-Identifier: MIT
#pragma once

#include <zip.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kestrival::tests {

// A zip archive in memory holding the given files, names and contents.
inline std::string zipOf(const std::vector<std::pair<std::string, std::string>>& files)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr)
        throw std::runtime_error("libzip made no buffer");
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("libzip opened no archive in the buffer");
    // A successful open hands the buffer to the archive, and zip_close drops that reference. The
    // extra one taken here keeps the buffer alive for reading the bytes back, and zip_source_free
    // gives it up at the end.
    zip_source_keep(buffer);
    for (const auto& [name, content] : files) {
        // The source points into content without copying it, and the 0 leaves the freeing to its
        // owner. libzip reads the data in zip_close, so files must stay in place until then.
        zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (data == nullptr)
            throw std::runtime_error("libzip made no source for " + name);
        // A name given twice keeps the later content.
        zip_file_add(archive, name.c_str(), data, ZIP_FL_OVERWRITE);
    }
    zip_close(archive);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

} // namespace kestrival::tests
