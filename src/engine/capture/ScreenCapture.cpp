/*
 * Collects capture requests in one process-wide plan and serves them when a frame ends. EndOfFrame
 * gathers the paths that are due, draws the world once and writes that picture to each path.
 * Single frames and shots are used up, while repeating captures stay until Reset. The plan has no
 * lock, so calls must not overlap between threads.
 */
#include "engine/capture/ScreenCapture.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>

#include "engine/capture/FrameDrawer.h"
#include "engine/core/Screen.h"

namespace gs {

namespace {

struct Plan {
    std::multimap<long long, std::string> frames;
    std::vector<std::pair<long long, std::string>> every;
    std::vector<std::string> shots;
};

Plan& State() {
    static Plan plan;
    return plan;
}

}  // namespace

void ScreenCapture::CaptureScreenshot(const std::string& path) { State().shots.push_back(path); }

void ScreenCapture::CaptureFrame(long long frame, const std::string& path) { State().frames.emplace(frame, path); }

// Intervals of zero or less are ignored; zero would make the remainder in EndOfFrame undefined.
void ScreenCapture::CaptureEvery(long long every, const std::string& dir) {
    if (every > 0) State().every.emplace_back(every, dir);
}

std::string ScreenCapture::EveryFileName(const std::string& dir, long long frame) {
    // Fits every long long: 6 + 20 + 4 characters and the terminator make 31.
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", frame);
    return (std::filesystem::path(dir) / name).string();
}

std::vector<std::string> ScreenCapture::EndOfFrame(World& world, long long frame) {
    Plan& plan = State();
    // The common frame: nothing asked for, nothing moved or looked up.
    if (plan.shots.empty() && plan.every.empty() && (plan.frames.empty() || plan.frames.begin()->first > frame))
        return {};
    // Requests leave the plan before drawing, so a failed capture is not retried next frame.
    std::vector<std::string> paths = std::move(plan.shots);
    plan.shots.clear();
    auto [from, to] = plan.frames.equal_range(frame);
    for (auto it = from; it != to; ++it) paths.push_back(it->second);
    plan.frames.erase(from, to);
    for (const auto& [k, dir] : plan.every)
        if (frame % k == 0) paths.push_back(EveryFileName(dir, frame));
    if (paths.empty()) return {};

    std::vector<std::string> errors;
    try {
        FrameDrawer drawer(Screen::width(), Screen::height());
        drawer.Draw(world);
        for (const auto& path : paths)
            if (std::string error = drawer.WritePng(path); !error.empty()) errors.push_back(error);
    } catch (const std::exception& e) {
        // An exception also ends the remaining writes, adding one message.
        errors.push_back(e.what());
    }
    return errors;
}

void ScreenCapture::Reset() { State() = Plan{}; }

}  // namespace gs
