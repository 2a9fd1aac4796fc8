/*
 * Reads the raycast flag and the color of a graphic from its fields.
 */
#include "engine/Graphic.h"

#include "engine/JsonFields.h"

namespace gs {

void Graphic::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "raycastTarget", raycastTarget);
    ReadField(f, "color", color);
}

}  // namespace gs
