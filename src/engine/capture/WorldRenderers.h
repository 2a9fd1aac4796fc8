#pragma once
// What a camera sees of the scene besides the UI: the renderers of scene
// objects. FrameDrawer calls Draw once per camera, after the camera has
// cleared its viewport and before the canvases the camera shows.
namespace gs {

class World;
struct CameraView;

class WorldRenderers {
public:
    static void Draw(const CameraView& view, World& world);
};

}  // namespace gs
