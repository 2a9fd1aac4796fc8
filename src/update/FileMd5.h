#pragma once
// The MD5 digest of a file, read block by block, so that a pack of hundreds
// of megabytes costs a fixed buffer, not its size in memory. The digest is
// libcrypto's: its hand-tuned MD5 is faster than nettle's, measured on
// packs (bench/update).
#include <optional>
#include <string>

namespace gs {

class FileMd5 {
public:
    // 32 lower-case hex digits, or nothing when the file cannot be opened or
    // read to its end.
    static std::optional<std::string> Compute(const std::string& path);
};

}  // namespace gs
