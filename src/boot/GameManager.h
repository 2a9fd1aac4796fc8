#pragma once
// Finds and hands out the scene's root objects: the object "GameManager"
// (which carries GameBehaviour), the UI root "UISystem" with its canvas and
// its child "Camera", and the design screen size.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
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
    GameObject* GetGameObject() const { return mGM.Get(); }
    GameObject* GetUiCamera() const { return mUiCamera.Get(); }
    RectTransform* GetUISystem() const { return mUISystem.Get(); }
    Canvas* GetUICanvas() const { return mUICanvas.Get(); }
    float GetDevWidthSize() const { return mDevWidthSize; }
    float GetDevHeightSize() const { return mDevHeightSize; }

    // Shows or hides the frame-rate overlay on the "GameManager" object.
    void EnableDiplayInfo(bool enable);
    // Asks the engine to quit the application.
    void GameExit();

private:
    Handle<GameObject> mGM;
    Handle<GameObject> mUiCamera;
    Handle<RectTransform> mUISystem;  // the rectangle of "UISystem"
    Handle<Canvas> mUICanvas;
    float mDevHeightSize = DesignScreen::kHeight;
    float mDevWidthSize = DesignScreen::kWidth;
};

}  // namespace gs
