/*
 * Collects what a fade or colour tween changes on an object, then reads and writes it through one
 * interface. The constructor walks the hierarchy and records each target with a kind; Read and
 * Write switch on that kind to reach the right colour. Current supplies a starting colour, while
 * SetAlpha and SetColor apply each new value. Only handles are stored, so every access first
 * checks that the target still exists.
 */
#include "engine/animation/ColorTargets.h"

#include "engine/animation/Light.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"

namespace gs {

namespace {
// The target's object as what its kind says it is (nullptr once destroyed).
template <class T>
T* Live(const Handle<Object>& handle) {
    // The cast is unchecked: the kind stored beside the handle must agree with T.
    return static_cast<T*>(handle.Get());
}
}  // namespace

ColorTargets::ColorTargets(const GameObject& go, Mode mode, bool isUI, const std::string& property) {
    const bool fade = mode == Mode::Alpha;
    if (isUI) {
        for (Graphic* g : go.GetComponentsInChildren<Graphic>(true)) mTargets.push_back({Kind::Graphic, g, {}});
        if (fade)
            for (Outline* o : go.GetComponentsInChildren<Outline>(true)) mTargets.push_back({Kind::Outline, o, {}});
    } else if (auto* renderer = go.GetComponent<Renderer>()) {
        // Having a renderer settles the choice, so the light is not tried even if the renderer has
        // no material.
        if (auto m = renderer->material()) mTargets.push_back({Kind::Material, m.get(), property});
    } else if (auto* light = go.GetComponent<Light>()) {
        mTargets.push_back({Kind::Light, light, {}});
    }
    // The targets below are added for fades only, for UI objects as well, so a colour change
    // leaves particle tints and the sprite alone.
    if (!fade) return;
    bool particles = false;
    for (ParticleSystemRenderer* p : go.GetComponentsInChildren<ParticleSystemRenderer>(true)) {
        // Set by the renderer itself, not its materials: a particle renderer with none still keeps
        // the sprite out.
        particles = true;
        for (const auto& m : p->materials())
            if (m) mTargets.push_back({Kind::Material, m.get(), "_TintColor"});
    }
    if (!particles)
        if (auto* sprite = go.GetComponent<SpriteRenderer>()) mTargets.push_back({Kind::Sprite, sprite, {}});
}

bool ColorTargets::Read(const Target& t, glm::vec4& out) {
    switch (t.kind) {
        case Kind::Graphic:
            // The comma assigns the colour and then returns true; `out` is left untouched when the
            // object is gone.
            if (auto* g = Live<Graphic>(t.object)) return out = g->color, true;
            return false;
        case Kind::Outline:
            if (auto* o = Live<Shadow>(t.object)) return out = o->effectColor(), true;
            return false;
        case Kind::Material:
            if (auto* m = Live<Material>(t.object)) return out = m->GetColor(t.property), true;
            return false;
        case Kind::Light:
            if (auto* l = Live<Light>(t.object)) return out = l->color, true;
            return false;
        case Kind::Sprite:
            return false;  // it follows, it does not lead
    }
    return false;
}

void ColorTargets::Write(const Target& t, const glm::vec4& c) {
    switch (t.kind) {
        case Kind::Graphic:
            if (auto* g = Live<Graphic>(t.object)) g->color = c;
            break;
        case Kind::Outline:
            if (auto* o = Live<Shadow>(t.object)) o->SetEffectColor(c);
            break;
        case Kind::Material:
            if (auto* m = Live<Material>(t.object)) m->SetColor(t.property, c);
            break;
        case Kind::Light:
            if (auto* l = Live<Light>(t.object)) l->color = c;
            break;
        case Kind::Sprite:
            // Only alpha is taken, so the sprite's own tint survives the white that SetAlpha
            // passes.
            if (auto* s = Live<SpriteRenderer>(t.object)) s->color.a = c.a;
            break;
    }
}

// Skips targets that are destroyed or cannot be read, so a list holding only a sprite gives white.
glm::vec4 ColorTargets::Current() const {
    glm::vec4 c{1.0f};
    for (const Target& t : mTargets)
        if (Read(t, c)) return c;
    return glm::vec4{1.0f};
}

void ColorTargets::SetAlpha(float alpha) {
    for (const Target& t : mTargets) {
        // Handled before Read, which refuses sprites and would make the loop skip them.
        if (t.kind == Kind::Sprite) {
            Write(t, glm::vec4(1.0f));
            continue;
        }
        glm::vec4 c;
        if (!Read(t, c)) continue;
        // Each target's own colour is read back first, so that targets of different colours keep
        // their hues under a shared alpha.
        c.a = alpha;
        Write(t, c);
    }
}

void ColorTargets::SetColor(const glm::vec4& color) {
    for (const Target& t : mTargets) Write(t, color);
}

}  // namespace gs
