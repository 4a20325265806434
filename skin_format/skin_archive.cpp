// SPDX-License-Identifier: MIT
// Reading Options.dat out of a packed skin.
#include "skin_format/skin_options.h"
#include "skin_format/zip_functions.h"

#include <memory>
#include <string>

namespace kestrival::skin {

namespace {

// Pulls the text of Options.dat out of a zip archive held in memory, calling libzip only through
// the function table it is handed. Each closer carries its release function from that table, so a
// unique_ptr can free a handle without naming a linked symbol. Control passes through the
// archive's size, the open, the entry count, the lookup, the stated size and at last a bounded
// read; a step that fails throws SkinError. The entry's handle is declared after the archive's, so
// it is closed first, on return and on throw alike.
struct ArchiveCloser
{
    decltype(&::zip_discard) discard;
    void operator()(zip_t* archive) const { discard(archive); }
};

struct FileCloser
{
    decltype(&::zip_fclose) close;
    void operator()(zip_file_t* file) const { close(file); }
};

} // namespace

std::string optionsFromArchive(std::string_view archive, const std::string& fileName, const ZipFunctions& zip)
{
    if (archive.size() > kMaxArchiveBytes)
        throw tooLarge(fileName + ":", kMaxArchiveBytes);
    zip_error_t error;
    zip.zip_error_init(&error);
    // The 0 keeps libzip from freeing the buffer, which it reads in place: the bytes behind
    // archive must outlive opened.
    zip_source_t* source = zip.zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!source) {
        zip.zip_error_fini(&error);
        throw SkinError(fileName + ": cannot be read");
    }
    std::unique_ptr<zip_t, ArchiveCloser> opened(zip.zip_open_from_source(source, ZIP_RDONLY, &error),
                                                 ArchiveCloser{zip.zip_discard});
    if (!opened) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it, and zip_discard releases it.
        zip.zip_source_free(source);
        // Copied before zip_error_fini, because the text belongs to the error object.
        const std::string reason = zip.zip_error_strerror(&error);
        zip.zip_error_fini(&error);
        throw SkinError(fileName + ": not a readable zip archive (" + reason + ")");
    }
    zip.zip_error_fini(&error);
    if (zip.zip_get_num_entries(opened.get(), 0) > kMaxArchiveEntries)
        throw SkinError(fileName + ": more than " + std::to_string(kMaxArchiveEntries) + " entries");

    const zip_int64_t index = zip.zip_name_locate(opened.get(), "Options.dat", 0);
    if (index < 0)
        throw SkinError(fileName + ": Options.dat is missing");
    zip_stat_t stat;
    zip.zip_stat_init(&stat);
    if (zip.zip_stat_index(opened.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0
        || !(stat.valid & ZIP_STAT_SIZE))
        throw SkinError(fileName + ": Options.dat cannot be read");
    if (stat.size > kMaxOptionsBytes)
        throw tooLarge(fileName + ": Options.dat is", kMaxOptionsBytes);

    std::unique_ptr<zip_file_t, FileCloser> file(zip.zip_fopen_index(opened.get(), static_cast<zip_uint64_t>(index), 0),
                                                 FileCloser{zip.zip_fclose});
    if (!file)
        throw SkinError(fileName + ": Options.dat cannot be read (" + zip.zip_strerror(opened.get()) + ")");
    // Read one byte more than allowed, so a size that lies is caught too.
    std::string text(kMaxOptionsBytes + 1, '\0');
    std::size_t filled = 0;
    // zip_fread may give fewer bytes than asked for, so reading goes on until the entry ends or
    // the buffer is full.
    while (filled < text.size()) {
        const zip_int64_t n = zip.zip_fread(file.get(), text.data() + filled, text.size() - filled);
        if (n < 0)
            throw SkinError(fileName + ": Options.dat is damaged (" + zip.zip_file_strerror(file.get()) + ")");
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled > kMaxOptionsBytes)
        throw tooLarge(fileName + ": Options.dat is", kMaxOptionsBytes);
    text.resize(filled);
    return text;
}

} // namespace kestrival::skin
