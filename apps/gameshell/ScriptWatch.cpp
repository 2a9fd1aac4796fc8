#include "ScriptWatch.h"

#include "boot/Boot.h"
#include "engine/assets/SourceTree.h"

namespace gs {

ScriptWatch::ScriptWatch(const std::string& scriptsDir) : mWatcher(scriptsDir) {}

void ScriptWatch::BeginFrame() {
    std::vector<std::string> scripts;
    for (const std::string& rel : mWatcher.TakeChanged())
        if (auto path = SourceTree::ScriptPathOf(rel)) scripts.push_back(std::move(*path));
    ReloadScripts(scripts);
}

}  // namespace gs
