/*
 * Walks the rig render controllers and then the renderers, moving each one's current order by the
 * offset. Calling again with the negated offset takes the shift back, unless a value was held at a
 * limit.
 */
#include "ui/ReorderBaseUI.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/rig/CubismRenderController.h"

namespace gs {

namespace {
// order + base, held within int's range (repeated calls must not overflow).
int Shifted(int order, int base) {
    // Widened before adding, because int overflow is undefined: 2147483647 + 5 stays at
    // 2147483647.
    long long v = static_cast<long long>(order) + base;
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void ReorderBaseUI::RefreshSortOrder(int baseOrder) {
    for (CubismRenderController* rc : gameObject()->GetComponentsInChildren<CubismRenderController>())
        rc->SortingOrder = Shifted(rc->SortingOrder, baseOrder);
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>()) r->sortingOrder = Shifted(r->sortingOrder, baseOrder);
}

}  // namespace gs
