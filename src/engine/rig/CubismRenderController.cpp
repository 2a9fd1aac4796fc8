/*
 * Holds the drawing settings of a whole character and turns it to its camera in the late update.
 * Settings arrive from a scene document or through the setters, and the sorting layer is stored as
 * an id that must be in the layer table when it is set. The camera and the two handler objects are
 * kept in handles and fetched at each use, and the parts are searched for again at each Renderers
 * call.
 */
#include "engine/rig/CubismRenderController.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/rig/CubismDrawable.h"

namespace gs {

// Fields are applied as they are read, so an error part way leaves the earlier ones changed.
void CubismRenderController::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ReadField(f, "Opacity", Opacity);
    ReadField(f, "FadeColor", FadeColor);
    std::string layer;
    if (ReadField(f, "SortingLayer", layer)) {
        if (SortingLayer::NameToID(layer) < 0) throw SceneDocumentError("field 'SortingLayer' names no sorting layer: '" + layer + "'");
        SetSortingLayer(layer);
    }
    // Read as an int so that the range is checked before the cast; a new mode after
    // FrontToBackOrder (3) needs the limit raised too.
    int mode = static_cast<int>(SortingMode);
    if (ReadField(f, "SortingMode", mode)) {
        if (mode < 0 || mode > 3) throw SceneDocumentError("field 'SortingMode' must be 0 to 3");
        SortingMode = static_cast<SortingModeType>(mode);
    }
    ReadField(f, "SortingOrder", SortingOrder);
    ReadField(f, "DepthOffset", DepthOffset);
    // A reference that resolves to no object clears the camera, while an absent key keeps it.
    if (auto c = f.find("CameraToFaceTowards"); c != f.end()) {
        GameObject* go = refs.Resolve(*c);
        Camera* cam = go ? go->GetComponent<Camera>() : nullptr;
        if (go && !cam) throw SceneDocumentError("field 'CameraToFaceTowards' names an object without a Camera");
        SetCameraToFaceTowards(cam);
    }
}

std::string CubismRenderController::SortingLayer() const { return gs::SortingLayer::IDToName(mLayerId); }

void CubismRenderController::SetSortingLayer(const std::string& name) {
    int id = gs::SortingLayer::NameToID(name);
    // NameToID gives -1 for an unknown name, and the layer then stays as it was.
    if (id >= 0) mLayerId = id;
}

void CubismRenderController::SetSortingLayerId(int id) {
    if (!gs::SortingLayer::IDToName(id).empty()) mLayerId = id;
}

Camera* CubismRenderController::CameraToFaceTowards() const { return mCamera.Get(); }
void CubismRenderController::SetCameraToFaceTowards(Camera* camera) { mCamera = camera; }
GameObject* CubismRenderController::DrawOrderHandler() const { return mDrawOrderHandler.Get(); }
void CubismRenderController::SetDrawOrderHandler(GameObject* go) { mDrawOrderHandler = go; }
GameObject* CubismRenderController::OpacityHandler() const { return mOpacityHandler.Get(); }
void CubismRenderController::SetOpacityHandler(GameObject* go) { mOpacityHandler = go; }

std::vector<CubismDrawable*> CubismRenderController::Renderers() const {
    return gameObject() ? gameObject()->GetComponentsInChildren<CubismDrawable>(true) : std::vector<CubismDrawable*>{};
}

void CubismRenderController::OnLateUpdate() {
    Camera* cam = CameraToFaceTowards();
    // Without a camera the character keeps its own rotation.
    if (!cam || !transform()) return;
    // Face the camera: the same rotation, so the character's plane faces it.
    transform()->SetRotation(cam->transform()->rotation());
}

}  // namespace gs
