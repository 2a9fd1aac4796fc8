#pragma once
// The root of a UI tree. A root canvas in screen space (overlay and camera
// mode alike fill the screen) drives its own rectangle: the screen's size
// divided by scaleFactor, around a centred pivot, so that what is laid out
// in it (anchors stretched to its edges, say) takes its share of the screen.
#include <vector>

#include "engine/core/Component.h"

namespace gs {

class Canvas : public Component {
public:
    std::string_view TypeName() const override { return "Canvas"; }
    unsigned Steps() const override { return 0; }
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    void OnEnable() override;
    void OnDisable() override;

    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    float scaleFactor = 1.0f;
    int sortingOrder = 0;
    // Sprite pixels that make one unit of the canvas at one pixel per unit
    // (images divide their sprites' pixels per unit by it).
    float referencePixelsPerUnit = 100.0f;
    class GameObject* worldCamera = nullptr;

    // No enabled canvas above this one.
    bool isRootCanvas() const;
    // Sets the rectangle of a root screen-space canvas from the screen and
    // scaleFactor (others keep theirs).
    void UpdateRectTransform();

    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();
};

}  // namespace gs
