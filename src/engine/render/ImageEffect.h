#pragma once
// A component on a camera's object that draws the camera's picture once
// more, through full-screen passes, after the camera has rendered it (a
// fade, a colour grade). Headless nothing is drawn: OnRenderImage adds the
// passes it would draw to `passes` (ScreenPasses::Blit).
namespace gs {

class ScreenPasses;

class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    virtual void OnRenderImage(ScreenPasses& passes) = 0;
};

}  // namespace gs
