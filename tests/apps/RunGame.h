#pragma once
// The pieces every game tree written by a `gameshell run` test needs and
// none of them is about: a version file and network handlers that do
// nothing, so each test's script shows only what it checks.
#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace gs::test {

// Writes `tree`/version.txt (version 1.0.0, a patcher no one answers) and
// `tree`/scripts/frameworks/luamain.lua: a `log` local, do-nothing
// LuaProtocolManager handlers, then `script` (GameInit and the rest).
inline void WriteRunGame(const std::filesystem::path& tree, const std::string& script) {
    WriteFile(tree / "version.txt",
              "<root><patcherurl>http://127.0.0.1:1/p.txt</patcherurl><versioncode>1</versioncode>"
              "<versionstring>1.0.0</versionstring></root>");
    WriteFile(tree / "scripts" / "frameworks" / "luamain.lua", R"(
local log = LogManager.GetInstance()
LuaProtocolManager = {}
function LuaProtocolManager:OnConnected(session) end
function LuaProtocolManager:OnDisconnet(session) end
function LuaProtocolManager:DispatchProtocol(session, protocol) end
function LuaProtocolManager:ExceptionProcess(session, err) end
)" + script);
}

}  // namespace gs::test
