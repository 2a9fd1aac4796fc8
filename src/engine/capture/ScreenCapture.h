#pragma once
// What the frame loop captures: the frames asked for on the command line
// (frame N into a file, every K-th frame into a directory) and the shots
// scripts ask for during a frame. EndOfFrame draws the frame once when any
// of them falls on it and does nothing else otherwise, so a run without
// captures pays one check per frame.
#include <string>
#include <vector>

namespace gs {

class World;

class ScreenCapture {
public:
    // Written at the end of the current frame.
    static void CaptureScreenshot(const std::string& path);

    // Frame N (as Time.frameCount counts, from 1) into `path`.
    static void CaptureFrame(long long frame, const std::string& path);
    // Every K-th frame into dir/frame-000123.png.
    static void CaptureEvery(long long every, const std::string& dir);

    // Draws and writes what falls on `frame`; the errors, one per file not
    // written.
    static std::vector<std::string> EndOfFrame(World& world, long long frame);

    // The file --capture-every writes for `frame`.
    static std::string EveryFileName(const std::string& dir, long long frame);

    static void Reset();
};

}  // namespace gs
