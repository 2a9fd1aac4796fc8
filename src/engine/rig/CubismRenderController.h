#pragma once
// The render controller of a rigged character: how the character's
// drawable parts (its object and everything below it) are drawn together.
// Opacity (0 to 1) multiplies every part's alpha; FadeColor is one colour
// laid over every part, by its alpha (0: none); the parts sort among the
// scene's renderers on SortingLayer at SortingOrder, and among themselves
// by SortingMode, DepthOffset apart in depth.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace gs {

class Camera;
class CubismDrawable;
class GameObject;

class CubismRenderController : public Component {
public:
    enum class SortingModeType { BackToFrontZ = 0, FrontToBackZ = 1, BackToFrontOrder = 2, FrontToBackOrder = 3 };

    static constexpr std::string_view kTypeName = "CubismRenderController";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kLateUpdate; }
    // Fields: Opacity, FadeColor, SortingLayer (a layer's name), SortingMode
    // (0 to 3), SortingOrder, DepthOffset, CameraToFaceTowards (an object
    // with a Camera).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void LateUpdate() override { OnLateUpdate(); }

    float Opacity = 1.0f;
    glm::vec4 FadeColor{1.0f, 1.0f, 1.0f, 0.0f};
    SortingModeType SortingMode = SortingModeType::BackToFrontZ;
    int SortingOrder = 0;
    float DepthOffset = 0.00001f;

    // The layer's name and id; an unknown one keeps the layer.
    std::string SortingLayer() const;
    void SetSortingLayer(const std::string& name);
    int SortingLayerId() const { return mLayerId; }
    void SetSortingLayerId(int id);

    Camera* CameraToFaceTowards() const;
    void SetCameraToFaceTowards(Camera* camera);
    // Objects told when the draw order or the opacities change (kept, not
    // called: the rig's motion is not played headless).
    GameObject* DrawOrderHandler() const;
    void SetDrawOrderHandler(GameObject* go);
    GameObject* OpacityHandler() const;
    void SetOpacityHandler(GameObject* go);

    // The character's drawable parts, in tree order.
    std::vector<CubismDrawable*> Renderers() const;
    // The per-frame step after the frame's updates: turns the character
    // towards CameraToFaceTowards when it has one.
    void OnLateUpdate();

private:

    int mLayerId = 0;
    Handle<Camera> mCamera;
    Handle<GameObject> mDrawOrderHandler;
    Handle<GameObject> mOpacityHandler;
};

}  // namespace gs
