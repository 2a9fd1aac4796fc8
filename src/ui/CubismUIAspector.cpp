/*
 * Multiplies the object's local scale at Start by a factor taken from the safe area's shape, so
 * running Start again would scale it again.
 */
#include "ui/CubismUIAspector.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "ui/UIRoot.h"

namespace gs {

float CubismUIAspector::ScaleFactor(glm::vec2 safeSize, glm::vec2 designSize) {
    const float w = designSize.x, h = designSize.y;
    if (!(safeSize.x > 0.0f && safeSize.y > 0.0f && h > 0.0f)) return 1.0f;
    const float a = safeSize.x / safeSize.y;
    // For a 1920 x 1080 design and a 1440 x 1080 safe area, a is 1.333 and h * a is 1440, below
    // 1920; f becomes 1440 and the factor 1.333.
    const float f = h * 0.5f * 2.0f * a < w ? w / a : h;
    return f / h;
}

void CubismUIAspector::Start() {
    glm::vec4 safe = Screen::safeArea();
    transform()->localScale *= ScaleFactor({safe.z, safe.w}, UIRoot::DesignSize());
}

}  // namespace gs
