#pragma once
// One update pack of a patch list: its archive's name and server directory,
// the version it brings the files to, its digest and the client it is for.
#include <cstdint>
#include <string>

namespace gs {

struct Pack {
    std::string Type;  // "all" (full) or "diff"
    std::string Name;
    std::int64_t VersionCode = 0;
    std::string VersionString;
    std::string Md5;
    std::string Path;
    std::string Client;  // "all" or one client version text

    // Whether the pack is for the application with this client version.
    bool AppliesTo(const std::string& clientVersion) const { return Client == "all" || Client == clientVersion; }
};

}  // namespace gs
