/*
 * Registers the LogLevel names and the LogManager singleton with a Lua state, forwarding script
 * calls to the instance.
 */
#include <cstdint>
#include <optional>
#include <string>

#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"
#include "shell/LogManager.h"
#include "shell/Wraps.h"

namespace gs {

void RegisterLogManager(lua_State* L) {
    lua::EnumBuilder<LogLevel>(L, "LogLevel").Value("Debug", LogLevel::Debug).Value("Error", LogLevel::Error);
    // A message travels as an optional string, so an absent one reaches LogManager as an empty
    // optional; no replacement text is put in here.
    lua::ClassBuilder<LogManager>(L, "LogManager")
        .Singleton()
        // Any integer is a level; 2 and above silence everything.
        .Method("SetLogLevel", [](LogManager& m, std::int32_t level) { m.SetLogLevel(level); })
        .Method("LogDebug", [](LogManager& m, std::optional<std::string> msg) { m.LogDebug(msg); })
        .Method("LogError", [](LogManager& m, std::optional<std::string> msg) { m.LogError(msg); });
}

}  // namespace gs
