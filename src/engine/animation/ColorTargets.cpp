#include "engine/animation/ColorTargets.h"

#include "engine/animation/Light.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace gs {

ColorTargets::ColorTargets(const GameObject& go, Mode, bool isUI, const std::string&) {
    if (isUI) {
        for (Graphic* g : go.GetComponentsInChildren<Graphic>(true)) mTargets.push_back({Kind::Graphic, g, nullptr});
    } else if (auto* light = go.GetComponent<Light>()) {
        mTargets.push_back({Kind::Light, nullptr, light});
    }
}

bool ColorTargets::Read(const Target& t, glm::vec4& out) {
    switch (t.kind) {
        case Kind::Graphic:
            if (auto* g = t.graphic.Get()) return out = g->color, true;
            return false;
        case Kind::Light:
            if (auto* l = t.light.Get()) return out = l->color, true;
            return false;
    }
    return false;
}

void ColorTargets::Write(const Target& t, const glm::vec4& c) {
    switch (t.kind) {
        case Kind::Graphic:
            if (auto* g = t.graphic.Get()) g->color = c;
            break;
        case Kind::Light:
            if (auto* l = t.light.Get()) l->color = c;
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
