#pragma once
// What a camera does to its picture once everything it shows is drawn: the
// full-screen passes on it. FrameDrawer calls Apply once per camera, after
// the camera's canvases and before the next camera (overlay canvases come
// after every camera, untouched by any pass).
namespace gs {

class World;
struct CameraView;

class CameraPasses {
public:
    static void Apply(const CameraView& view, World& world);
};

}  // namespace gs
