/*
 * Shrinks the object's frame by the padding, converts it to screen pixels and tests touches
 * against the result.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/ui/UIRaycaster.h"

namespace gs {

void RectMask2D::ApplyFields(const nlohmann::json& f, const ObjectResolver&) { ReadField(f, "padding", padding); }

std::optional<glm::vec4> RectMask2D::ScreenClipRect() const {
    if (!gameObject()) return std::nullopt;
    auto frame = UIRaycaster::ScreenFrame(*gameObject());
    if (!frame) return std::nullopt;
    // Padding larger than the rectangle leaves nothing, not a turned one.
    glm::vec4& r = frame->rect;
    // The reference edits the frame itself, so the conversion below sees the padding. A width of
    // 100 with 10 left and 20 right moves x by 10 and leaves 70.
    r.x += padding.x;
    r.y += padding.y;
    r.z = std::max(0.0f, r.z - padding.x - padding.z);
    r.w = std::max(0.0f, r.w - padding.y - padding.w);
    return UIRaycaster::ToScreenRect(*frame);
}

bool RectMask2D::IsRaycastLocationValid(glm::vec2 p, Camera*) {
    if (!IsActiveAndEnabled()) return true;
    auto r = ScreenClipRect();
    // With no screen rectangle the touch passes.
    return !r || (p.x >= r->x && p.x < r->x + r->z && p.y >= r->y && p.y < r->y + r->w);
}

}  // namespace gs
