#pragma once
// A 400 x 400 screen with one overlay canvas, and graphics made on it.
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/EngineTestUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace gs::test {

class OverlayCanvasTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetDeviceSize(400, 400);
        root = W().CreateGameObject("Canvas", nullptr, true);
        root->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    }
    // A graphic of `size` under `parent` (the canvas by default), `at` from
    // its parent's centre.
    Graphic* Make(const char* name, glm::vec2 size, GameObject* parent = nullptr, glm::vec2 at = {0, 0}) {
        GameObject* go = W().CreateGameObject(name, (parent ? parent : root)->transform(), true);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return go->AddComponent<Graphic>();
    }
    GameObject* root = nullptr;
};

}  // namespace gs::test
