#include "engine/ui/Canvas.h"

#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"

namespace gs {

void Canvas::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    int mode = static_cast<int>(renderMode);
    if (ReadField(f, "renderMode", mode)) renderMode = static_cast<RenderMode>(mode);
    ReadField(f, "scaleFactor", scaleFactor);
    ReadField(f, "sortingOrder", sortingOrder);
    if (auto it = f.find("worldCamera"); it != f.end()) worldCamera = refs.Resolve(*it);
}

}  // namespace gs
