/*
 * Binds Common's static path, hash and file helpers to a Lua state under the script name "Common".
 */
#include <optional>
#include <string>

#include "scripting/lua/ClassBuilder.h"
#include "shell/Common.h"
#include "shell/Wraps.h"

namespace gs {

void RegisterCommon(lua_State* L) {
    using Text = std::optional<std::string>;
    // PathCombine's second part and both OverWriteMove paths are optional strings and go on to
    // Common as they come, empty or not; the other wrapped calls need a real string.
    lua::ClassBuilder<Common>(L, "Common")
        .Static("PathCombine", [](const std::string& a, Text b) { return Common::PathCombine(a, b); })
        .Static("PathFormat", [](const std::string& path) { return Common::PathFormat(path); })
        .Static("GetAssetsInnerPath", &Common::GetAssetsInnerPath)
        .Static("GetAssetsOutterPath", &Common::GetAssetsOutterPath)
        .Static("GetMD5", [](const std::string& msg) { return Common::GetMD5(msg); })
        .Static("CreateDirRecursive", [](const std::string& path) { Common::CreateDirRecursive(path); })
        .Static("OverWriteMove", [](Text src, Text dst) { Common::OverWriteMove(src, dst); });
}

}  // namespace gs
