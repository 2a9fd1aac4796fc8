/*
 * Adds the render mode to the fields the base renderer loads, checking the number's range before
 * it becomes an enum value.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/JsonFields.h"

namespace gs {

void ParticleSystemRenderer::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    Renderer::ApplyFields(f, refs);
    // Starts from the current mode.
    int mode = static_cast<int>(renderMode);
    if (ReadField(f, "renderMode", mode)) {
        if (mode < 0 || mode > 4) throw SceneDocumentError("field 'renderMode' must be 0 to 4");
        renderMode = static_cast<RenderMode>(mode);
    }
}

}  // namespace gs
