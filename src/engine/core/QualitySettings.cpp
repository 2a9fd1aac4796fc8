/*
 * Keeps the vertical sync count, 1 until changed, and derives the loop's pacing from it, the
 * screen's refresh rate and the application's target.
 */
#include "engine/core/QualitySettings.h"

#include "engine/core/Application.h"
#include "engine/core/Screen.h"

namespace gs {

namespace {
int& VSync() {
    static int count = 1;  // devices sync by default
    return count;
}
}  // namespace

int QualitySettings::vSyncCount() { return VSync(); }

void QualitySettings::SetVSyncCount(int count) {
    if (count >= 0 && count <= 4) VSync() = count;
}

int QualitySettings::EffectiveFrameRate() {
    if (VSync() > 0) {
        int refresh = Screen::currentResolution().refreshRate;
        // Integer division: a refresh rate of 60 with a count of 4 gives 15.
        return refresh > 0 ? refresh / VSync() : 60;
    }
    int target = Application::TargetFrameRate();
    return target > 0 ? target : 60;
}

}  // namespace gs
