#pragma once
// Frame timing, as the frame loop last set it. Main thread.
namespace gs {

class Time {
public:
    // Duration of the last frame, in seconds.
    static float deltaTime();
    // Engine time since start at the beginning of this frame, in seconds.
    static float time();
    // Real time since start, in seconds (read when asked).
    static float realtimeSinceStartup();
    // Frames begun since start.
    static long long frameCount();

private:
    friend class World;
    static void Set(float dt, float t, long long frame);
    static void SetRealStart(double start);
};

}  // namespace gs
