#pragma once
// A headless UI for the widget benchmarks: a fresh world on a fixed-step
// clock, a 750x1334 screen and one overlay canvas; builders for rectangles.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace gs::bench {

inline RectTransform* MakeCanvas() {
    World::ResetForTests();
    Screen::SetDeviceSize(750, 1334);
    GameObject* go = World::Main().CreateGameObject("Canvas", nullptr, true);
    go->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    return static_cast<RectTransform*>(go->transform());
}

// A rectangle `size` large, anchored and pivoted at `anchor` of its parent.
inline RectTransform* MakeRect(const std::string& name, RectTransform* parent, glm::vec2 size,
                               glm::vec2 anchor = glm::vec2(0.5f)) {
    auto* rt = static_cast<RectTransform*>(World::Main().CreateGameObject(name, parent, true)->transform());
    rt->sizeDelta = size;
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    return rt;
}

}  // namespace gs::bench
