/*
 * Collects changed scripts frame by frame and passes them on as one batch without duplicates.
 */
#include "ScriptWatch.h"

#include <algorithm>

#include "boot/Boot.h"
#include "engine/assets/SourceTree.h"

namespace gs {

ScriptWatch::ScriptWatch(const std::string& scriptsDir) : mWatcher(scriptsDir) {}

void ScriptWatch::BeginFrame() {
    const auto now = std::chrono::steady_clock::now();
    for (const std::string& rel : mWatcher.TakeChanged()) {
        auto path = SourceTree::ScriptPathOf(rel);
        if (!path) continue;
        mLastSave = now;
        if (std::find(mSaved.begin(), mSaved.end(), *path) == mSaved.end()) mSaved.push_back(std::move(*path));
    }
    // Each further script save restarts the wait: saves at 0 and 80 ms reload in the first frame
    // at or after 180 ms.
    if (mSaved.empty() || now - mLastSave < kQuiet) return;
    std::vector<std::string> saved = std::move(mSaved);
    mSaved.clear();
    ReloadScripts(saved);
}

}  // namespace gs
