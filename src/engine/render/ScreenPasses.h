#pragma once
// The full-screen passes a camera draws its picture through, as they stand:
// Of(camera) asks every enabled ImageEffect on the camera's object, in
// component order, and records each pass with the material's values of the
// four properties the picture is changed by. Nothing is recorded in a frame
// nobody draws or asks.
#include <memory>
#include <vector>

namespace gs {

class Camera;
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
    static std::vector<ScreenPass> Of(const Camera& camera);

    // One pass of the picture through `material` (nullptr: none).
    void Blit(const std::shared_ptr<Material>& material);
    const std::vector<ScreenPass>& passes() const { return mPasses; }

private:
    std::vector<ScreenPass> mPasses;
};

}  // namespace gs
