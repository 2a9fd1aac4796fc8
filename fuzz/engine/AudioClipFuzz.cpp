// Any bytes handed to the clip decoder: a clip within its bounds, or refused
// with a reason; never a read out of bounds or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

// libsndfile 1.2.0 leaves libvorbis's codec set-up behind when it gives up
// on a damaged Ogg stream; that leak is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbis.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto clip = gs::AudioClip::Decode("fuzz", std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (clip) {
        if (clip->channels() < 1 || clip->channels() > 2 || clip->data().size() > gs::AudioClip::kMaxSamples) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
