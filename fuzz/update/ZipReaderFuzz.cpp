// Any bytes as an update pack: unpacked into a scratch directory or refused
// with an error, never written outside it, never read out of bounds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "update/ZipHandler.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path scratch = [] {
        fs::path p = fs::temp_directory_path() / ("gs-zipfuzz-" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    const fs::path zip = scratch / "in.zip";
    const fs::path out = scratch / "out";
    {
        std::ofstream f(zip, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::error_code ec;
    fs::remove_all(out, ec);
    try {
        gs::ZipHandler::GetInstance().UnpackAll(zip.string(), out.string(), [](double p) {
            if (!(p >= 0.0 && p <= 100.0)) std::abort();
        });
    } catch (const std::exception&) {
        // Refused: the error is what a bad pack gets.
    }
    // Whatever the archive said, nothing but the two entries may stand
    // beside the target.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(scratch, ec)) {
        (void)e;
        ++entries;
    }
    if (entries > 2) std::abort();
    return 0;
}
