#pragma once
// The MD5 digest of a file, read in large blocks (nettle), so that a pack of
// hundreds of megabytes costs a fixed buffer, not its size in memory.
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
