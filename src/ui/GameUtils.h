#pragma once
// Stateless helpers scripts call by name: script text decryption, the raw
// input tests, conversions between the 3D world, the screen and the UI,
// tooltip placement, what a touch hits, and small visual settings.
//
// Spaces: world (seen through the main camera), screen (pixels from the
// bottom left), UI local (a rectangle's own space; the UI root's origin is
// its centre, seen through the UI camera). A point that cannot be placed in
// a rectangle, or a conversion that lacks what it needs (no UI root, no
// main camera, no object), gives zero.
#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

namespace gs {

class Component;
class GameObject;
class Material;
class RectTransform;
class Transform;

class GameUtils {
public:
    // Base64 text (as bytes) to the deciphered bytes. Throws CipherError.
    static std::string DecryptBytes(std::string_view bytes);
    // Base64 text to the deciphered text. Throws CipherError.
    static std::string DecryptText(std::string_view decryptString);

    // Raw input of this frame, screen pixels from the bottom left.
    // The back key (escape on desktops) went down in this frame.
    static bool HasEscapeTouchDown();
    // More than one touch.
    static bool HasMultipleTouchDown();
    // The primary mouse button is held, or there is at least one touch.
    static bool HasTouchDown();
    // The mouse position while the primary button is held, else the first
    // touch's position, else (0, 0, 0); z = 0.
    static glm::vec3 GetTouchPos();

    // The main camera's screen point of `worldPos`, in `ui`'s rectangle
    // through the UI camera; zero when `ui` has no rectangle.
    static glm::vec2 WorldPos2UiPos(const GameObject* ui, const glm::vec3& worldPos);
    // The same for the world position of a UI object (projected through the
    // UI camera).
    static glm::vec2 UiWorldPos2UiPos(const GameObject* ui, const glm::vec3& worldPos);
    static glm::vec2 WorldPos2ScreenPos(const glm::vec3& worldPos);
    // The main camera's world point at (x, y, depth 0).
    static glm::vec3 ScreenPos2WorldPos(const glm::vec2& screenPos);
    // `screenPos` in the UI root's rectangle.
    static glm::vec2 ScreenPos2UiPos(const glm::vec2& screenPos);
    static glm::vec3 LocalPosToWorldPos(const Transform* transform, const glm::vec3& pos);

    // The physics ray cast.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int layerMask);
    // Whether `go` itself (not a child) is among the UI hits under the mouse.
    static bool IsClickedGameObject(const GameObject* go);
    // Whether the primary button went down this frame or a touch exists, and
    // the UI has something under the pointer: the mouse on the editor and
    // windows profiles, else the first touch (the mouse when there is none).
    static bool IsClickOnUI();
    // Whether a ray from (pos.x, pos.y, -1) along +z hits one of the model's
    // drawable parts through its ray caster.
    static bool IsWorldPosOnLive2DModel(const GameObject* model, const glm::vec3& pos);

    // Places the panel `tran` beside `targetTran`, inside the canvas of
    // "UISystem" (see docs/scripting.md for the rule); nothing when either
    // is missing or there is no such canvas.
    static void SetTipsPosition(Transform* tran, const Transform* targetTran, float horizontalInterval,
                                float horizontalPadding, float verticalInterval, float verticalPadding);
    // The same beside a screen point with a target of height `rectHeight`.
    static void SetTipsPosition3D(Transform* tran, const glm::vec2& screenPos, float rectHeight,
                                  float horizontalInterval, float horizontalPadding, float verticalInterval,
                                  float verticalPadding);
    // The clamp the placement uses: the lower bound wins when the bounds cross.
    static float ClampLowFirst(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

    // `text` with its backslash escapes turned into characters (\n, \t,
    // \uXXXX, \xXX, octal, \cX, \\ and escaped punctuation). Throws
    // std::invalid_argument, naming the escape, for one that is not
    // recognised, too short, or a backslash at the end.
    static std::string String2RichText(std::string_view text);
    static void SetMaterialShaderFloat(Material* mat, const std::string& key, float value);
    static void SetMaterialShaderColor(Material* mat, const std::string& key, const glm::vec4& value);
    // RefreshSortOrder(baseOrder) on every ReorderBaseUI on `ui` or below it,
    // inactive ones included.
    static void RefreshOrderInLayer(const GameObject* ui, int baseOrder);
    // The plain texts on `root` or below it (inactive included), then the
    // text-mesh texts.
    static std::vector<Component*> GetAllTextComponentsOnUI(const GameObject* root);
    // "GRAY_ON" on (or off) in the own material of every active
    // CustomMatImage on `root` or below it.
    static void SetUIGray(const GameObject* root, bool gray);
    static void SetParticleSystemMat(GameObject* go, std::shared_ptr<Material> mat);
    // Vertical sync and 60 frames a second, or no sync and 30.
    static void SetHighFrameMode(bool isHighFrameMode);

private:
    static void PlaceTip(RectTransform& tran, glm::vec2 p, float targetHeight, float horizontalInterval,
                         float horizontalPadding, float verticalInterval, float verticalPadding);
};

}  // namespace gs
