#pragma once
// An optional frame-rate overlay: "FPS: <n>" in orange at the top-left, the
// whole number of frames per second over the last measuring period.
#include <cstdint>

#include "engine/core/Component.h"

namespace gs {

class FpsDisplay : public Component {
public:
    static constexpr std::string_view kTypeName = "FpsDisplay";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate | kGUI; }

    void Start() override { timePassed = 0.0f; }
    void Update() override;
    void OnGUI() override;

    float fpsMeasuringDelta = 1.0f;
    float timePassed = 0.0f;
    std::int32_t m_FrameCount = 0;
    float m_FPS = 0.0f;
};

}  // namespace gs
