/*
 * Converts between screen, local and world points, taking rectangles and frames from UIRaycaster
 * so that hit tests and conversions agree.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRaycaster.h"

namespace gs {

std::optional<glm::vec2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                  glm::vec2 screen) {
    auto f = UIRaycaster::ScreenFrame(*rect.gameObject());
    // A zero scale on either axis would divide by zero below.
    if (!f || f->scale.x == 0.0f || f->scale.y == 0.0f) return std::nullopt;
    // With origin (100, 50) and scale 2, the screen point (140, 90) becomes (20, 20).
    return (screen - f->origin) / f->scale;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screen) {
    auto r = UIRaycaster::ScreenRect(*rect.gameObject());
    // No screen rectangle counts as not containing the point.
    return r && screen.x >= r->x && screen.x < r->x + r->z && screen.y >= r->y && screen.y < r->y + r->w;
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(world);
}

}  // namespace gs
