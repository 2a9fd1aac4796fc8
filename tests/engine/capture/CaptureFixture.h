#pragma once
// A small screen with one camera, drawn by FrameDrawer and read back pixel
// by pixel, for the tests of what a camera draws and does to its picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/capture/FrameDrawer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace gs::test {

class CaptureFixture : public ::testing::Test {
protected:
    // 200 x 100 pixels; an orthographic camera at the origin looking along
    // +z, 10 units of world per 100 pixels (orthographicSize 5), clearing to
    // `clear`.
    void SetUp() override {
        World::ResetForTests();
        Screen::SetDeviceSize(200, 100);
        mCamera = World::Main().CreateGameObject("Camera")->AddComponent<Camera>();
        mCamera->transform()->SetPosition({0, 0, -10});
        mCamera->orthographicSize = 5;
        mCamera->backgroundColor = {0, 0, 1, 1};
    }
    void TearDown() override { World::ResetForTests(); }

    // World point (z = 0) to the picture pixel it falls in.
    static int Px(float x) { return static_cast<int>(100 + x * 10); }
    static int Py(float y) { return static_cast<int>(50 - y * 10); }

    // 0xRRGGBB at picture coordinates (y down).
    static std::uint32_t Pixel(const FrameDrawer& d, int x, int y) {
        const unsigned char* data = cairo_image_surface_get_data(d.surface());
        int stride = cairo_image_surface_get_stride(d.surface());
        return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
    }
    std::uint32_t At(float x, float y) { return Pixel(*mDrawer, Px(x), Py(y)); }
    // One frame (cameras record their passes where the engine draws), then
    // the picture as a capture at its end draws it.
    const FrameDrawer& Draw() {
        World::Main().Tick();
        mDrawer.emplace(Screen::width(), Screen::height());
        mDrawer->Draw(World::Main());
        return *mDrawer;
    }

    Camera* mCamera = nullptr;
    std::optional<FrameDrawer> mDrawer;
};

// Each channel of 0xRRGGBB.
inline int R(std::uint32_t p) { return static_cast<int>(p >> 16 & 0xFF); }
inline int G(std::uint32_t p) { return static_cast<int>(p >> 8 & 0xFF); }
inline int B(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

}  // namespace gs::test
