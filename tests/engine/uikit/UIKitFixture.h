#pragma once
// A 750x1334 screen with one overlay canvas and an event system, and
// builders for UI rectangles under it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace gs::test {

class UIKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::ResetForTests();
        Screen::SetDeviceSize(750, 1334);
        GameObject* canvas = World::Main().CreateGameObject("Canvas", nullptr, true);
        mCanvas = canvas->AddComponent<Canvas>();
        mCanvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
        mEvents = World::Main().CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override { World::ResetForTests(); }

    RectTransform* CanvasRect() const { return static_cast<RectTransform*>(mCanvas->transform()); }
    // A rectangle `size` large, anchored and pivoted at `anchor` (default:
    // the middle) of its parent (default: the canvas).
    RectTransform* Rect(const std::string& name, RectTransform* parent, glm::vec2 size,
                        glm::vec2 anchor = glm::vec2(0.5f)) const {
        GameObject* go = World::Main().CreateGameObject(name, parent ? parent : CanvasRect(), true);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->sizeDelta = size;
        rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
        return rt;
    }
    static Text* Label(RectTransform* parent, const std::string& text, int fontSize = 20) {
        RectTransform* rt =
            static_cast<RectTransform*>(World::Main().CreateGameObject("Label", parent, true)->transform());
        Text* t = rt->gameObject()->AddComponent<Text>();
        t->text = text;
        t->fontSize = fontSize;
        return t;
    }
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) World::Main().Tick();
    }
    // The middle of the screen, offset by (x, y) pixels.
    static glm::vec2 At(float x, float y) { return {375.0f + x, 667.0f + y}; }

    Canvas* mCanvas = nullptr;
    EventSystem* mEvents = nullptr;
};

}  // namespace gs::test
