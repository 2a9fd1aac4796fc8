/*
 * Holds the screen's size, density and safe area in one shared state. The safe area is kept in
 * pixels of the current size, so the functions that change the size adjust it too.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace gs {

namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    bool fullScreen = true;
    glm::vec4 safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
    float dpi = 440.0f;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
void Screen::SetDpi(float dpi) {
    if (dpi > 0.0f) S().dpi = dpi;
}
glm::vec4 Screen::safeArea() { return S().safeArea; }
// Clamps both corners to the screen, the upper one no lower than the first, so the size is never
// negative. On 1080 by 1920, {-10, 100, 2000, 500} becomes {0, 100, 1080, 500}.
void Screen::SetSafeArea(const glm::vec4& area) {
    glm::vec2 size(static_cast<float>(S().width), static_cast<float>(S().height));
    glm::vec2 lo = glm::clamp(glm::vec2(area.x, area.y), glm::vec2(0.0f), size);
    glm::vec2 hi = glm::clamp(glm::vec2(area.x + std::max(area.z, 0.0f), area.y + std::max(area.w, 0.0f)), lo, size);
    S().safeArea = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
Resolution Screen::currentResolution() { return {S().width, S().height, 60}; }
bool Screen::fullScreen() { return S().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) return;
    // The safe area is in pixels of the current resolution.
    glm::vec2 k(static_cast<float>(width) / static_cast<float>(S().width),
                static_cast<float>(height) / static_cast<float>(S().height));
    // Must use the old size, so it precedes the assignments below: halving the width halves the
    // area's x and width.
    S().safeArea *= glm::vec4(k, k);
    S().width = width;
    S().height = height;
    S().fullScreen = fullScreen;
}

void Screen::SetDeviceSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    SetResolution(width, height, true);
    // Replaces the area that SetResolution has just scaled with the full screen.
    S().safeArea = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace gs
