/*
 * Loads colour, intensity and range into public members, which ColorTargets can change directly.
 */
#include "engine/animation/Light.h"

#include "engine/core/JsonFields.h"

namespace gs {

void Light::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "color", color);
    ReadField(f, "intensity", intensity);
    ReadField(f, "range", range);
}

}  // namespace gs
