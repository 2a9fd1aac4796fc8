#include "ui/ReorderBaseUI.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/rig/CubismRenderController.h"

namespace gs {

void ReorderBaseUI::RefreshSortOrder(int baseOrder) {
    for (CubismRenderController* rc : gameObject()->GetComponentsInChildren<CubismRenderController>())
        rc->SortingOrder += baseOrder;
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>()) r->sortingOrder += baseOrder;
}

}  // namespace gs
