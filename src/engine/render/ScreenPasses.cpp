#include "engine/render/ScreenPasses.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace gs {

namespace {
float Or1(const Material& m, const char* name) { return m.HasProperty(name) ? m.GetFloat(name) : 1.0f; }
}  // namespace

std::vector<ScreenPass> ScreenPasses::Of(const Camera& camera) {
    ScreenPasses out;
    GameObject* go = camera.gameObject();
    if (!go || !camera.IsActiveAndEnabled()) return {};
    // An effect may change the object's components while it records.
    auto components = go->components();
    for (const auto& c : components) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (auto* effect = dynamic_cast<ImageEffect*>(c.get())) effect->OnRenderImage(out);
    }
    return std::move(out.mPasses);
}

void ScreenPasses::Blit(const std::shared_ptr<Material>& material) {
    if (!material) return;
    mPasses.push_back({material, Or1(*material, "_FadeFactor"), Or1(*material, "_Brightness"),
                       Or1(*material, "_Saturation"), Or1(*material, "_Contrast")});
}

}  // namespace gs
