/*
 * Counts frames over a measuring period and draws the last result.
 */
#include "boot/FpsDisplay.h"

#include <cmath>

#include "engine/core/GUI.h"
#include "engine/core/Time.h"

namespace gs {

void FpsDisplay::Update() {
    ++m_FrameCount;
    timePassed += Time::deltaTime();
    // The rate uses the time really passed, not the nominal period: 61 frames in 1.01 seconds give
    // 60.39, shown as 60. Until the first period ends the label shows 0.
    if (timePassed > fpsMeasuringDelta) {
        m_FPS = std::floor(static_cast<float>(m_FrameCount) / timePassed);
        timePassed = 0.0f;
        m_FrameCount = 0;
    }
}

void FpsDisplay::OnGUI() {
    GUIStyle style;
    style.fontSize = 32;
    style.textColor = {1.0f, 0.5f, 0.0f, 1.0f};
    style.background = false;
    GUI::Label({0.0f, 0.0f, 200.0f, 200.0f}, "FPS: " + std::to_string(static_cast<long long>(m_FPS)), style);
}

}  // namespace gs
