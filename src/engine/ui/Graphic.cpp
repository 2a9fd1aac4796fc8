#include "engine/ui/Graphic.h"

#include "engine/core/JsonFields.h"

namespace gs {

void Graphic::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "raycastTarget", raycastTarget);
    ReadField(f, "color", color);
}

}  // namespace gs
