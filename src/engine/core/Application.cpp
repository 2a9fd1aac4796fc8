/*
 * Keeps application-wide settings and the quit request in one process-wide state behind static
 * accessors. The setters store values without checking or applying them. Quit only records a code
 * and a flag; a loop polling IsQuitRequested has to act on them.
 */
#include "engine/core/Application.h"

namespace gs {

namespace {
struct AppState {
    std::string assetsDir;
    std::string dataDir;
    int targetFrameRate = -1;
    bool runInBackground = false;
    int sleepTimeout = -2;  // the platform default
    int connectionLimit = 2;
    bool profiler = false;
    // Atomic because Quit may come from another thread; callers must keep access to the plain
    // fields above from overlapping.
    std::atomic<bool> quit{false};
    std::atomic<int> exitCode{0};
};
AppState& State() {
    static AppState s;
    return s;
}
}  // namespace

// Refers to the stored string itself, so a later SetAssetsDir changes what the caller sees.
const std::string& Application::AssetsDir() { return State().assetsDir; }
void Application::SetAssetsDir(std::string dir) { State().assetsDir = std::move(dir); }
const std::string& Application::PersistentDataDir() { return State().dataDir; }
void Application::SetPersistentDataDir(std::string dir) { State().dataDir = std::move(dir); }
int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
bool Application::RunInBackground() { return State().runInBackground; }
void Application::SetRunInBackground(bool on) { State().runInBackground = on; }
int Application::SleepTimeout() { return State().sleepTimeout; }
void Application::SetSleepTimeout(int seconds) { State().sleepTimeout = seconds; }
int Application::DefaultConnectionLimit() { return State().connectionLimit; }
void Application::SetDefaultConnectionLimit(int n) { State().connectionLimit = n; }
bool Application::ProfilerEnabled() { return State().profiler; }
void Application::SetProfilerEnabled(bool on) { State().profiler = on; }
void Application::Quit(int exitCode) {
    // The code is stored before the flag, so a thread that sees the flag also finds the code.
    State().exitCode.store(exitCode);
    State().quit.store(true);
}
int Application::ExitCode() { return State().exitCode.load(); }
bool Application::IsQuitRequested() { return State().quit.load(); }
void Application::ClearQuitRequest() {
    State().quit.store(false);
    State().exitCode.store(0);
}

}  // namespace gs
