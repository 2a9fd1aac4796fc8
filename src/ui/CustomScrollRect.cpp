/*
 * Rounds content positions for views that scroll along one axis before applying them.
 */
#include "ui/CustomScrollRect.h"

#include <cmath>

namespace gs {

void CustomScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content();
    if (!c) return;
    if (!horizontal) {
        position.x = c->anchoredPosition.x;
        position.y = std::ceil(position.y);
    }
    if (!vertical) {
        position.y = c->anchoredPosition.y;
        position.x = std::ceil(position.x);
    }
    glm::vec2 d = position - c->anchoredPosition;
    // Compared after rounding: with the content at 11, a request for 10.2 rounds up to 11 and
    // skips the bounds update.
    if (glm::dot(d, d) < 1e-10f) return;
    c->anchoredPosition = position;
    UpdateBounds();
}

}  // namespace gs
