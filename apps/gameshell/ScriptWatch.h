#pragma once
// `gameshell run --source SRC --watch`: the scripts below SRC/scripts that
// were saved reload at the start of a frame. A save of several files (an
// editor's "save all", a checkout) is taken as one: the saved files are held
// until the tree has been quiet for a moment, then reload together, so the
// game hears of them in one OnHotReload.
#include <chrono>
#include <string>
#include <vector>

#include "shell/FileWatcher.h"

namespace gs {

class ScriptWatch {
public:
    // How long the tree must be quiet before what was saved reloads.
    static constexpr std::chrono::milliseconds kQuiet{100};

    // Watches `scriptsDir`; throws std::system_error when it cannot.
    explicit ScriptWatch(const std::string& scriptsDir);

    // Called before each frame: hands the saved .lua files, once the tree is
    // quiet, to the running game's reload (boot's ReloadScripts).
    void BeginFrame();

private:
    FileWatcher mWatcher;
    std::vector<std::string> mSaved;  // script paths, in the order first saved
    std::chrono::steady_clock::time_point mLastSave;
};

}  // namespace gs
