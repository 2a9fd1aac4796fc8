#include "engine/core/Screen.h"

namespace gs {

namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    bool fullScreen = true;
    glm::vec4 safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return 440.0f; }
glm::vec4 Screen::safeArea() { return S().safeArea; }
void Screen::SetSafeArea(const glm::vec4& area) { S().safeArea = area; }
Resolution Screen::currentResolution() { return {S().width, S().height, 60}; }
bool Screen::fullScreen() { return S().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) return;
    S().width = width;
    S().height = height;
    S().fullScreen = fullScreen;
}

void Screen::SetDeviceSize(int width, int height) {
    SetResolution(width, height, true);
    S().safeArea = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace gs
