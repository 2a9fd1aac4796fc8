#pragma once
// Finds and hands out the scene's root objects: the object "GameManager"
// (which carries GameBehaviour), the UI root "UISystem" with its canvas and
// its child "Camera", and the design screen size.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "shell/DesignScreen.h"
#include "shell/Singleton.h"

namespace gs {

class GameBehaviour;

class GameManager : public Singleton<GameManager> {
public:
    GameManager();

    GameBehaviour* GetGameBehaviour() const;
    GameObject* GetGameObject() const { return Alive(mGM); }
    GameObject* GetUiCamera() const { return Alive(mUiCamera); }
    RectTransform* GetUISystem() const;
    Canvas* GetUICanvas() const;
    float GetDevWidthSize() const { return mDevWidthSize; }
    float GetDevHeightSize() const { return mDevHeightSize; }

    // Shows or hides the frame-rate overlay on the "GameManager" object.
    void EnableDiplayInfo(bool enable);
    // Asks the engine to quit the application.
    void GameExit();

private:
    static GameObject* Alive(const std::weak_ptr<Object>& w);

    std::weak_ptr<Object> mGM;
    std::weak_ptr<Object> mUiCamera;
    std::weak_ptr<Object> mUISystem;  // the rectangle of "UISystem"
    std::weak_ptr<Object> mUICanvas;
    float mDevHeightSize = DesignScreen::kHeight;
    float mDevWidthSize = DesignScreen::kWidth;
};

}  // namespace gs
