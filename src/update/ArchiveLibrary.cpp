/*
 * Opens the archive shared library and binds its listed functions.
 */
#include "update/ArchiveLibrary.h"

namespace gs {

ArchiveLibrary::ArchiveLibrary() {
    SharedLibrary lib(GS_SONAME_ARCHIVE);
    GS_ARCHIVE_FUNCTIONS(GS_LIBRARY_BIND)
}

}  // namespace gs
