#pragma once
// The root of a UI tree.
#include "engine/core/Component.h"

namespace gs {

class Canvas : public Component {
public:
    std::string_view TypeName() const override { return "Canvas"; }
    unsigned Steps() const override { return 0; }
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    float scaleFactor = 1.0f;
    int sortingOrder = 0;
    class GameObject* worldCamera = nullptr;
};

}  // namespace gs
