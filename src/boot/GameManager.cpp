#include "boot/GameManager.h"

#include "boot/FpsDisplay.h"
#include "boot/GameBehaviour.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace gs {

namespace {
std::weak_ptr<Object> Weak(Object* o) { return o ? o->weak_from_this() : std::weak_ptr<Object>(); }
}  // namespace

GameManager::GameManager() {
    World& world = World::Main();
    mGM = Weak(world.Find("GameManager"));
    if (GameObject* ui = world.Find("UISystem")) {
        mUICanvas = Weak(ui->GetComponent<Canvas>());
        mUISystem = Weak(dynamic_cast<RectTransform*>(ui->transform()));
        if (Transform* cam = ui->transform()->Find("Camera")) mUiCamera = Weak(cam->gameObject());
    }
}

GameObject* GameManager::Alive(const std::weak_ptr<Object>& w) {
    auto p = w.lock();
    if (!p || p->IsDestroyed()) return nullptr;
    return dynamic_cast<GameObject*>(p.get());
}

GameBehaviour* GameManager::GetGameBehaviour() const {
    GameObject* gm = GetGameObject();
    return gm ? gm->GetComponent<GameBehaviour>() : nullptr;
}

RectTransform* GameManager::GetUISystem() const {
    auto p = mUISystem.lock();
    return p && !p->IsDestroyed() ? dynamic_cast<RectTransform*>(p.get()) : nullptr;
}

Canvas* GameManager::GetUICanvas() const {
    auto p = mUICanvas.lock();
    return p && !p->IsDestroyed() ? dynamic_cast<Canvas*>(p.get()) : nullptr;
}

void GameManager::EnableDiplayInfo(bool enable) {
    GameObject* gm = GetGameObject();
    if (!gm) return;
    if (auto* fps = gm->GetComponent<FpsDisplay>()) {
        fps->SetEnabled(enable);
    } else if (enable) {
        gm->AddComponent<FpsDisplay>();
    }
}

void GameManager::GameExit() { Application::Quit(); }

}  // namespace gs
