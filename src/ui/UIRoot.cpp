/*
 * Answers each query by calling the installed source's function at that moment, so nothing is
 * cached here. A function left empty in the source gives that query's fallback.
 */
#include "ui/UIRoot.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace gs {

namespace {
UIRoot::Source& Installed() {
    // Created at first use, so it is ready whenever Install or a query first runs.
    static UIRoot::Source s;
    return s;
}
}  // namespace

void UIRoot::Install(Source source) { Installed() = std::move(source); }

RectTransform* UIRoot::System() { return Installed().system ? Installed().system() : nullptr; }

Canvas* UIRoot::UICanvas() { return Installed().canvas ? Installed().canvas() : nullptr; }

Camera* UIRoot::UICamera() {
    GameObject* go = Installed().camera ? Installed().camera() : nullptr;
    return go ? go->GetComponent<Camera>() : nullptr;
}

glm::vec2 UIRoot::DesignSize() { return Installed().designSize ? Installed().designSize() : glm::vec2(7.5f, 13.34f); }

}  // namespace gs
