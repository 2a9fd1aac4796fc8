#pragma once
// A version file ("version.txt"):
//   <root><patcherurl>…</patcherurl><versioncode>12</versioncode>
//         <versionstring>1.2</versionstring></root>
// The texts are taken as they stand, without trimming; the code is a decimal
// 64-bit integer that may have white space around it.
#include <cstdint>
#include <string>
#include <string_view>

namespace gs {

class Version {
public:
    // Parses a version file. Throws std::runtime_error describing what is
    // wrong: not well-formed, no `root`, a missing element, a bad code.
    static Version Parse(std::string_view xml);

    // A decimal 64-bit integer with optional surrounding white space; throws
    // std::runtime_error naming `what` otherwise.
    static std::int64_t ParseCode(std::string_view text, std::string_view what);

    std::string PatcherUrl;
    std::int64_t VersionCode = 0;
    std::string VersionString;
};

}  // namespace gs
