/*
 * Builds the list of full-screen passes by letting an object's effects call back: Record empties
 * the list and hands itself to each enabled ImageEffect, whose Blit calls append to it.
 */
#include "engine/render/ScreenPasses.h"

#include "engine/core/GameObject.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace gs {

namespace {
float Or1(const Material& m, const char* name) { return m.HasProperty(name) ? m.GetFloat(name) : 1.0f; }
}  // namespace

void ScreenPasses::Record(const GameObject& go) {
    mPasses.clear();
    // By index: an effect may add components to the object while it records.
    const auto& components = go.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (auto* effect = dynamic_cast<ImageEffect*>(c)) effect->OnRenderImage(*this);
    }
}

void ScreenPasses::Blit(const std::shared_ptr<Material>& material) {
    if (!material) return;
    // The values are read now, so blitting one material at _FadeFactor 0.5 and again at 0.2
    // records two different passes.
    mPasses.push_back({material, Or1(*material, "_FadeFactor"), Or1(*material, "_Brightness"),
                       Or1(*material, "_Saturation"), Or1(*material, "_Contrast")});
}

}  // namespace gs
