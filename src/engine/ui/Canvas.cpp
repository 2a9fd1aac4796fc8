#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/core/Screen.h"

namespace gs {

namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

void Canvas::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    int mode = static_cast<int>(renderMode);
    if (ReadField(f, "renderMode", mode)) renderMode = static_cast<RenderMode>(mode);
    ReadField(f, "scaleFactor", scaleFactor);
    ReadField(f, "sortingOrder", sortingOrder);
    if (auto it = f.find("worldCamera"); it != f.end()) worldCamera = refs.Resolve(*it);
}

void Canvas::OnEnable() {
    Enabled().push_back(this);
    UpdateRectTransform();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

const std::vector<Canvas*>& Canvas::allCanvases() { return Enabled(); }

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent()) {
        auto* c = p->gameObject()->GetComponent<Canvas>();
        if (c && c->IsActiveAndEnabled()) return false;
    }
    return true;
}

void Canvas::UpdateRectTransform() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt || renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    float sf = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    rt->sizeDelta = glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / sf;
    rt->pivot = glm::vec2(0.5f);
}

}  // namespace gs
