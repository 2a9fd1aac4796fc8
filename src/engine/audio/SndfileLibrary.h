#pragma once
// libsndfile's functions that clip decoding and the mix's WAV writing call.
// libsndfile (with its codecs) is opened at the first sound, not at start.
#include <sndfile.h>

#include "engine/core/SharedLibrary.h"

#define GS_SNDFILE_FUNCTIONS(X)                                                                  \
    X(sf_, open) X(sf_, open_virtual) X(sf_, close) X(sf_, error) X(sf_, strerror) X(sf_, command) \
    X(sf_, readf_short) X(sf_, writef_float)

namespace gs {

struct SndfileLibrary {
    GS_SNDFILE_FUNCTIONS(GS_LIBRARY_MEMBER)
    SndfileLibrary();
};

// Opened and bound at the first call; throws a runtime_error naming the
// library when it cannot be loaded.
inline const SndfileLibrary& LibSndfile() { return Library<SndfileLibrary>(); }

}  // namespace gs
