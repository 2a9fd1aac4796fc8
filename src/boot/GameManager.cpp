/*
 * Looks the scene's roots up by name once, in the constructor, and keeps them as handles. A root
 * that appears later is not picked up, so the scene must stand before construction.
 * GetGameBehaviour instead searches its object on each call.
 */
#include "boot/GameManager.h"

#include "boot/FpsDisplay.h"
#include "boot/GameBehaviour.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace gs {

GameManager::GameManager() {
    World& world = World::Main();
    mGM = world.Find("GameManager");
    if (GameObject* ui = world.Find("UISystem")) {
        mUICanvas = ui->GetComponent<Canvas>();
        mUISystem = dynamic_cast<RectTransform*>(ui->transform());
        if (Transform* cam = ui->transform()->Find("Camera")) mUiCamera = cam->gameObject();
    }
}

GameBehaviour* GameManager::GetGameBehaviour() const {
    GameObject* gm = GetGameObject();
    return gm ? gm->GetComponent<GameBehaviour>() : nullptr;
}

void GameManager::EnableDiplayInfo(bool enable) {
    GameObject* gm = GetGameObject();
    if (!gm) return;
    // Hiding keeps an existing overlay, only disabled; hiding one that was never added creates
    // nothing.
    if (auto* fps = gm->GetComponent<FpsDisplay>()) {
        fps->SetEnabled(enable);
    } else if (enable) {
        gm->AddComponent<FpsDisplay>();
    }
}

void GameManager::GameExit() { Application::Quit(); }

}  // namespace gs
