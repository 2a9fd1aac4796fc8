/*
 * Sets the main camera's viewport and orthographic size once, in Start. The size first fits the
 * design height and is raised only if the design width would be cut off. The result stays in
 * orthographicSize, the base that the zoom operations scale.
 */
#include "effects/MainCameraBehaviour.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "shell/DesignScreen.h"
#include "shell/LogManager.h"

namespace gs {

namespace {
// The general number format of a float: up to 7 significant digits.
std::string General(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}
}  // namespace

std::string MainCameraBehaviour::DebugLine(float safeWidth, float safeHeight, float aspect, float visible, float size) {
    return "[Screen]: resolutionRatio:" + General(safeWidth) + "x" + General(safeHeight) + ", aspectRatio:" +
           General(aspect) + " [Camera]: resolutionRatio:" + General(visible * 100.0f) + "x" + General(size * 200.0f) +
           " orthographicSize:" + General(size);
}

void MainCameraBehaviour::Set(float size) {
    if (auto* camera = gameObject()->GetComponent<Camera>()) camera->orthographicSize = size;
}

void MainCameraBehaviour::Start() {
    const float H = DesignScreen::kHeight, W = DesignScreen::kWidth;
    orthographicSize = H * 0.5f;
    Set(orthographicSize);
    Camera* camera = gameObject()->GetComponent<Camera>();
    glm::vec4 s = Screen::safeArea();
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    // The divisions below need these heights and this width above zero. The design-height size is
    // already set, so returning here leaves a usable camera.
    if (!camera || !(s.w > 0.0f) || !(sw > 0.0f) || !(sh > 0.0f)) return;
    camera->rect = {0.0f, s.y / sh, s.z / sw, s.w / sh};
    float aspect = s.z / s.w;
    float visible = aspect * orthographicSize * 2.0f;
    // Were W 1600 and H 900, a 4:3 safe area would show 4/3 * 450 * 2 = 1200 units, too few; the
    // size becomes 1600 / (4/3 * 2) = 600. The aspect test avoids dividing by zero.
    if (W > visible && aspect > 0.0f) {
        orthographicSize = W / (aspect * 2.0f);
        Set(orthographicSize);
    }
    LogManager::GetInstance().LogDebug(DebugLine(s.z, s.w, aspect, visible, orthographicSize));
}

}  // namespace gs
