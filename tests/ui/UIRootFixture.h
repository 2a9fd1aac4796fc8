#pragma once
// A screen with the UI root as the first scene makes it: "UISystem", a
// camera-mode canvas whose camera "Camera" lies below it, installed as the
// widgets' UI root; builders for rectangles under it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "ui/UIRoot.h"

namespace gs::test {

class UIRootTest : public ::testing::Test {
protected:
    void SetUp() override { Make(1080, 1920); }
    void TearDown() override {
        UIRoot::Install({});
        World::ResetForTests();
    }
    // A fresh world with a `w` x `h` screen and the UI root.
    void Make(int w, int h) {
        World::ResetForTests(1.0 / 60.0);
        Screen::SetDeviceSize(w, h);
        root = World::Main().CreateGameObject("UISystem", nullptr, true);
        GameObject* camObject = World::Main().CreateGameObject("Camera", root->transform());
        camObject->transform()->localPosition = {0, 0, -10};
        uiCamera = camObject->AddComponent<Camera>();
        canvas = root->AddComponent<Canvas>();
        canvas->SetWorldCamera(uiCamera);
        canvas->UpdateRectTransform();
        RectTransform* system = RootRect();
        Canvas* c = canvas;
        GameObject* cam = camObject;
        UIRoot::Install({[system] { return system; }, [c] { return c; }, [cam] { return cam; },
                         [] { return glm::vec2(7.5f, 13.34f); }});
    }
    RectTransform* RootRect() const { return static_cast<RectTransform*>(root->transform()); }
    // A rectangle `size` large whose pivot is `at` from the middle of its
    // parent (default: the root).
    RectTransform* Rect(const std::string& name, glm::vec2 at, glm::vec2 size, RectTransform* parent = nullptr) const {
        GameObject* go = World::Main().CreateGameObject(name, parent ? parent : RootRect(), true);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return rt;
    }
    // A rectangle stretched over its parent (default: the root).
    RectTransform* Stretched(const std::string& name, RectTransform* parent = nullptr) const {
        RectTransform* rt = Rect(name, {0, 0}, {0, 0}, parent);
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        return rt;
    }
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) World::Main().Tick();
    }
    // Screen pixels of a point (x, y) UI units from the root's centre.
    glm::vec2 Screen(float x, float y) const {
        return {static_cast<float>(Screen::width()) * 0.5f + x, static_cast<float>(Screen::height()) * 0.5f + y};
    }

    GameObject* root = nullptr;
    Camera* uiCamera = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace gs::test
