/*
 * Sets the viewport once at start, before forcing the layout, so that the canvases are measured
 * against the new viewport.
 */
#include "ui/UICameraBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/uikit/LayoutRebuilder.h"

namespace gs {

void UICameraBehaviour::Start() {
    auto* camera = gameObject()->GetComponent<Camera>();
    if (!camera) return;
    const glm::vec4 safe = Screen::safeArea();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // For a 1000 x 2000 screen with safe area (0, 100, 1000, 1800) this gives (0, 0.05, 1, 0.9).
    camera->rect = {0.0f, safe.y / h, safe.z / w, safe.w / h};
    // Camera-mode canvases fill their camera's viewport.
    LayoutRebuilder::ForceUpdateCanvases();
}

}  // namespace gs
