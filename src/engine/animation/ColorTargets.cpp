#include "engine/animation/ColorTargets.h"

#include "engine/animation/Light.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace gs {

namespace {
template <class T>
T* Live(const std::weak_ptr<Object>& weak) {
    auto p = weak.lock();
    return p && !p->IsDestroyed() ? static_cast<T*>(p.get()) : nullptr;
}
}  // namespace

ColorTargets::ColorTargets(const GameObject& go, Mode, bool isUI, const std::string&) {
    if (isUI) {
        for (Graphic* g : go.GetComponentsInChildren<Graphic>(true)) mTargets.push_back({Kind::Graphic, g->weak_from_this()});
    } else if (auto* light = go.GetComponent<Light>()) {
        mTargets.push_back({Kind::Light, light->weak_from_this()});
    }
}

bool ColorTargets::Read(const Target& t, glm::vec4& out) {
    switch (t.kind) {
        case Kind::Graphic:
            if (auto* g = Live<Graphic>(t.object)) return out = g->color, true;
            return false;
        case Kind::Light:
            if (auto* l = Live<Light>(t.object)) return out = l->color, true;
            return false;
    }
    return false;
}

void ColorTargets::Write(const Target& t, const glm::vec4& c) {
    switch (t.kind) {
        case Kind::Graphic:
            if (auto* g = Live<Graphic>(t.object)) g->color = c;
            break;
        case Kind::Light:
            if (auto* l = Live<Light>(t.object)) l->color = c;
            break;
    }
}

glm::vec4 ColorTargets::Current() const {
    glm::vec4 c{1.0f};
    for (const Target& t : mTargets)
        if (Read(t, c)) return c;
    return glm::vec4{1.0f};
}

void ColorTargets::SetAlpha(float alpha) {
    for (const Target& t : mTargets) {
        glm::vec4 c;
        if (!Read(t, c)) continue;
        c.a = alpha;
        Write(t, c);
    }
}

void ColorTargets::SetColor(const glm::vec4& color) {
    for (const Target& t : mTargets) Write(t, color);
}

}  // namespace gs
