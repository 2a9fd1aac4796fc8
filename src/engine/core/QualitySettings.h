#pragma once
// Rendering quality settings the game may change at run time. Headless,
// the host's frame loop honours the vertical sync: with vSyncCount n > 0 it
// paces frames at the screen's refresh rate divided by n and ignores the
// target frame rate, as a device does.
namespace gs {

class QualitySettings {
public:
    // Vertical blanks per frame: 0 (no sync) to 4; other values are ignored.
    static int vSyncCount();
    static void SetVSyncCount(int count);
    // The frame rate the loop paces at: refresh / vSyncCount with sync, else
    // the application's target (60 when it has none).
    static int EffectiveFrameRate();
};

}  // namespace gs
