#pragma once
// `gameshell run --source SRC --watch`: the scripts below SRC/scripts that
// were saved since the last frame reload at the start of the next one.
#include <memory>
#include <string>

#include "shell/FileWatcher.h"

namespace gs {

class ScriptWatch {
public:
    // Watches `scriptsDir`; throws std::system_error when it cannot.
    explicit ScriptWatch(const std::string& scriptsDir);

    // Called before each frame: hands the saved .lua files to the running
    // game's reload (boot's ReloadScripts).
    void BeginFrame();

private:
    FileWatcher mWatcher;
};

}  // namespace gs
