#pragma once
// Fits the orthographic main camera to the device before the first frame:
// the viewport is the screen's safe area (from the left edge), and the size
// shows the design screen's full height, or its full width when the safe
// area is narrower than the design's aspect. The zoom operations scale that
// base size. A screen or safe area with no height leaves the camera at the
// design height; without a camera on the object nothing is set.
#include <string>

#include "engine/core/Component.h"

namespace gs {

class Camera;

class MainCameraBehaviour : public Component {
public:
    static constexpr std::string_view kTypeName = "MainCameraBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    void Start() override;

    // The base half-height, in world units.
    float orthographicSize = 0.0f;

    void Resize() { Set(orthographicSize * 0.5f); }
    void Resize(float args) { Set(orthographicSize * args); }
    void ResizeBack(float args) { Set(orthographicSize * 0.5f * args); }
    void Revert() { Set(orthographicSize); }
    void ResetAll() { Revert(); }
    float GetOrthographicSize() const { return orthographicSize; }

    // The line written to the log before the first frame.
    static std::string DebugLine(float safeWidth, float safeHeight, float aspect, float visible, float size);

private:
    void Set(float size);
};

}  // namespace gs
