#pragma once
// `gameshell pack SRC OUT`: builds an application package's assets directory
// from a game's source tree (the layout is in docs/formats.md). Output is
// deterministic: the same tree gives the same bytes.
#include <stdexcept>
#include <string>
#include <vector>

namespace gs {

class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PackReport {
    std::vector<std::string> packs;  // pack paths written, sorted
};

// Throws PackError naming the offending file for bad input. The packs are
// made on `threads` threads (0: one per core); the bytes written are the same
// for any number.
PackReport BuildPackage(const std::string& srcDir, const std::string& outDir, unsigned threads = 0);

}  // namespace gs
