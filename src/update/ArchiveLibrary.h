#pragma once
// libarchive's functions that the update's zip reading and the pack tool's
// zip writing call. libarchive (with libxml2 and ICU behind it) is opened at
// the first archive, not at start.
#include <archive.h>
#include <archive_entry.h>

#include "engine/core/SharedLibrary.h"

#define GS_ARCHIVE_FUNCTIONS(X)                                                                                  \
    X(archive_, read_new) X(archive_, read_support_format_zip_streamable)                                       \
    X(archive_, read_support_format_zip_seekable) X(archive_, read_open_filename) X(archive_, read_next_header) \
    X(archive_, read_data) X(archive_, read_free) X(archive_, error_string) X(archive_, entry_pathname)          \
    X(archive_, entry_filetype) X(archive_, entry_hardlink) X(archive_, entry_symlink)                          \
    X(archive_, entry_size_is_set) X(archive_, entry_size) X(archive_, write_new) X(archive_, write_free)        \
    X(archive_, write_set_format_zip) X(archive_, write_zip_set_compression_deflate)                            \
    X(archive_, write_open_filename) X(archive_, write_header) X(archive_, write_data) X(archive_, write_close)  \
    X(archive_, entry_new) X(archive_, entry_free) X(archive_, entry_set_pathname_utf8)                         \
    X(archive_, entry_set_filetype) X(archive_, entry_set_perm) X(archive_, entry_set_size)                     \
    X(archive_, entry_set_mtime)

namespace gs {

struct ArchiveLibrary {
    GS_ARCHIVE_FUNCTIONS(GS_LIBRARY_MEMBER)
    ArchiveLibrary();
};

// Opened and bound at the first call; throws a runtime_error naming the
// library when it cannot be loaded.
inline const ArchiveLibrary& LibArchive() { return Library<ArchiveLibrary>(); }

}  // namespace gs
