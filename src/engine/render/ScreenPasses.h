#pragma once
// The full-screen passes a camera draws its picture through. Every frame,
// where the engine would draw (World's render hooks), each enabled camera
// asks every enabled ImageEffect on its object, in component order, and
// records each pass with the material's values of the four properties the
// picture is changed by at that moment; Camera::passes() reads the record
// (a frame capture, tests). The record keeps its room from frame to frame.
#include <memory>
#include <vector>

namespace gs {

class GameObject;
class Material;

struct ScreenPass {
    std::shared_ptr<Material> material;
    // "_FadeFactor" (1: the picture, 0: black), "_Brightness", "_Saturation",
    // "_Contrast"; 1 each when the material does not have the property.
    float fadeFactor = 1.0f;
    float brightness = 1.0f;
    float saturation = 1.0f;
    float contrast = 1.0f;
};

class ScreenPasses {
public:
    // One pass of the picture through `material` (nullptr: none).
    void Blit(const std::shared_ptr<Material>& material);
    const std::vector<ScreenPass>& passes() const { return mPasses; }

    // The passes of the effects on `go` now, in place of the last record.
    void Record(const GameObject& go);
    void Clear() { mPasses.clear(); }

private:
    std::vector<ScreenPass> mPasses;
};

}  // namespace gs
