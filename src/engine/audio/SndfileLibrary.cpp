/*
 * Loads libsndfile and binds the functions that the header lists.
 */
#include "engine/audio/SndfileLibrary.h"

namespace gs {

SndfileLibrary::SndfileLibrary() {
    SharedLibrary lib(GS_SONAME_SNDFILE);
    GS_SNDFILE_FUNCTIONS(GS_LIBRARY_BIND)
}

}  // namespace gs
