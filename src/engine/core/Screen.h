#pragma once
// The screen: size in pixels, safe area, resolution changes. Headless, the
// host sets the size; SetResolution takes effect at once.
#include <glm/glm.hpp>

namespace gs {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Host: the device's density (ignored unless positive).
    static void SetDpi(float dpi);
    // x, y, width, height in pixels.
    static glm::vec4 safeArea();
    // Host: the part of the screen clear of notches and rounded corners;
    // it is kept within the screen (and within it again when the device
    // size changes, which resets it to the whole screen).
    static void SetSafeArea(const glm::vec4& area);
    static Resolution currentResolution();
    static bool fullScreen();
    // Changes the rendering resolution; the safe area scales with it.
    static void SetResolution(int width, int height, bool fullScreen);
    // Host: the device's screen (also resets the safe area to all of it).
    static void SetDeviceSize(int width, int height);
};

}  // namespace gs
