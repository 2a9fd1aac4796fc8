/*
 * Writes a small starter game from texts held in this program: a readme, a version file, three Lua
 * scripts, one pack with a template, and two update dialogs. NewGame first refuses a target that
 * is in use, then fills in the game's name and writes the files one after another, stopping at the
 * first failure. The texts refer to each other by module, pack and object name, so renaming
 * something in one means changing the others and the path table in NewGame.
 */
#include "NewGame.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "update/UpdateDialogTemplates.h"

namespace fs = std::filesystem;

namespace gs {

namespace {

// @NAME@ is filled in by NewGame. This and the texts below are raw strings, which end at the first
// closing parenthesis followed by a double quote, so that pair cannot appear inside them.
const char* kReadme = R"(# @NAME@

A game on gameshell. From this directory:

```sh
# run the tree as it is; a saved script reloads in the next frame
gameshell run --source . --data-dir build/data --watch

# pack it and run the package headless, as CI does
gameshell pack . build/pkg
gameshell run --assets build/pkg --data-dir build/ci --frames 600 --fixed-dt 0.0166667
```

| path | what |
|---|---|
| `scripts/frameworks/luamain.lua` | the main module: `GameInit`, `LuaMainTick`, `GameExit`, `OnHotReload`, `LuaProtocolManager` |
| `scripts/game/greeting.lua` | a module the main module requires |
| `scripts/ui/hello.lua` | the module of the `Hello` template's `LuaBehaviour` |
| `packs/ui/hello/` | the pack `ui/hello`, holding the `Hello` template |
| `builtin/Prefabs/` | the update dialogs (restyle them, or delete them for the shell's own) |
| `version.txt` | the version file; name your patch list in it before shipping updates |

`Ctrl-C` stops a run; `--frames N` stops it after N frames.
)";

// MakeUpdate compares the versioncode here with --version-code, so a tree left as it is made packs
// as version 1.
const char* kVersion = R"(<!-- The package's version file. The desktop targets skip the hot update; an
     android or ios build fetches the patch list named here. -->
<root><patcherurl>http://127.0.0.1:8080/patcher.txt</patcherurl><versioncode>1</versioncode><versionstring>1.0.0</versionstring></root>
)";

// The require of game.greeting stands for scripts/game/greeting.lua, and CreateGameObject names
// the pack directory ui/hello and its template Hello. Game is kept across reloads, so the tick
// count goes on; at each 60th tick it logs a line.
const char* kMain = R"(-- The main module. The shell calls GameInit once, LuaMainTick every frame and
-- GameExit at the end; the network reports to LuaProtocolManager.
-- With `--watch` a saved file runs again, so state that must outlive a
-- reload lives in globals made only once (`Game = Game or {...}`).
local log = LogManager.GetInstance()
local greeting = require "game.greeting"

Game = Game or { ticks = 0 }

LuaProtocolManager = LuaProtocolManager or {}
function LuaProtocolManager:OnConnected(kind)
    log:LogDebug("connected, session kind " .. tostring(kind))
end
function LuaProtocolManager:OnDisconnet(info)
    log:LogDebug("disconnected: " .. tostring(info.failType))
end
function LuaProtocolManager:DispatchProtocol(protocol)
    log:LogDebug("record " .. tostring(protocol))
end
function LuaProtocolManager:ExceptionProcess(err)
    log:LogError(string.format("network error %s: %s", tostring(err.code), tostring(err.message)))
end

function GameInit()
    log:LogDebug(greeting.Line("GameInit"))
    ResourceManager.GetInstance():CreateGameObject("ui/hello", "Hello", function(go)
        if not go then log:LogError("the Hello template did not load") end
    end)
end

function LuaMainTick(ms)
    Game.ticks = Game.ticks + 1
    if Game.ticks % 60 == 0 then log:LogDebug(greeting.Line("tick " .. Game.ticks)) end
end

-- Called after saved scripts have reloaded, with their module names.
function OnHotReload(modules)
    log:LogDebug("reloaded " .. table.concat(modules, ", "))
end

function GameExit()
    log:LogDebug(string.format("GameExit after %d ticks", Game.ticks))
end
)";

// luamain.lua calls Line through the module table each time instead of keeping the function
// itself, which is what lets it pick up a reloaded one. Line("tick 60") gives "hello: tick 60".
const char* kGreeting = R"(-- A module of the game. Save it while the game runs with --watch: every
-- caller sees the new functions from the next frame on.
local greeting = {}

function greeting.Line(what)
    return "hello: " .. what
end

return greeting
)";

// self.label is never set here: it comes from the injection named label in the template below, and
// Awake fails without it. Awake also starts the frame count that Update and OnDestroy use.
const char* kHello = R"(-- The module of the Hello template's LuaBehaviour. The table is the
-- component's own state: a reload gives it the new functions and keeps its
-- fields (self.frames counts on).
local log = LogManager.GetInstance()
local Hello = {}

function Hello:Awake()
    self.frames = 0
    log:LogDebug("Hello: Awake on '" .. self.gameObject.name .. "', label '" .. self.label.name .. "'")
end

function Hello:Update(ms)
    self.frames = self.frames + 1
    if self.frames % 120 == 0 then log:LogDebug(string.format("Hello: %d frames", self.frames)) end
end

function Hello:OnDestroy()
    log:LogDebug(string.format("Hello: destroyed after %d frames", self.frames))
end

return Hello
)";

// mLuaScript names scripts/ui/hello.lua with a .txt ending. The injection's name becomes the field
// the script reads as self.label, and its ref matches the name of the child object.
const char* kHelloTemplate = R"({
  "name": "Hello",
  "rect": true,
  "components": [
    {"type": "LuaBehaviour",
     "fields": {"mLuaScript": "ui/hello.txt",
                "mInjections": [{"name": "label", "value": {"ref": "Label"}}]}}
  ],
  "children": [
    {"name": "Label", "rect": true,
     "transform": {"sizeDelta": [400, 60]},
     "components": [{"type": "Text", "fields": {"text": "Hello", "fontSize": 32}}]}
  ]
}
)";

// Replaces each occurrence of `what`, which must not be empty, or the search would match at every
// position.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a `with` that contains `what`, such as a
    // directory called @NAME@, is not replaced again and the loop ends.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

std::vector<std::string> NewGame(const std::string& dir) {
    const fs::path root(dir);
    std::error_code ec;
    // A missing directory passes and is made along with the first file; an existing one passes
    // only when empty. is_empty also answers false on an error, so a directory that cannot be
    // listed is refused.
    if (fs::exists(root, ec)) {
        if (!fs::is_directory(root, ec)) throw NewGameError(dir + " exists and is not a directory");
        if (!fs::is_empty(root, ec)) throw NewGameError(dir + " is not empty; give a new directory");
    }
    // work/demo gives demo. A path that ends in a separator has an empty last part and takes the
    // fallback name below.
    std::string name = fs::absolute(root).lexically_normal().filename().string();
    if (name.empty()) name = "game";

    // The pack.json holds no settings, but it has to exist: BuildPackage makes a pack of a
    // directory below packs/ that has one.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"README.md", Replace(kReadme, "@NAME@", name)},
        {"version.txt", kVersion},
        {"scripts/frameworks/luamain.lua", kMain},
        {"scripts/game/greeting.lua", kGreeting},
        {"scripts/ui/hello.lua", kHello},
        {"packs/ui/hello/pack.json", "{}\n"},
        {"packs/ui/hello/Hello.template.json", kHelloTemplate},
        {"builtin/Prefabs/UpdateDlg.json", BuiltinUpdateDlgTemplate()},
        {"builtin/Prefabs/UpdateErrDlg.json", BuiltinUpdateErrDlgTemplate()},
    };
    std::vector<std::string> written;
    for (const auto& [rel, text] : files) {
        fs::path file = root / rel;
        // Makes the root too when needed. Directories that already exist are no error, so files
        // can share a parent.
        fs::create_directories(file.parent_path(), ec);
        if (ec) throw NewGameError("cannot make " + file.parent_path().string() + ": " + ec.message());
        // Binary mode keeps the line ends as they are in the texts, so the tree has the same bytes
        // on Windows.
        std::ofstream out(file, std::ios::binary);
        out << text;
        // Closed before the test, so that a failure to flush is caught and the file is not listed
        // as written.
        out.close();
        if (!out) throw NewGameError("cannot write " + file.string());
        written.push_back(rel);
    }
    // The table is in reading order, not sorted; by byte value README.md comes first, as capitals
    // sort before small letters.
    std::sort(written.begin(), written.end());
    return written;
}

}  // namespace gs
