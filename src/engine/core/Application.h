#pragma once
// Application-wide settings and the two directories the platform gives the
// app: the read-only assets of the package and the writable data directory.
#include <atomic>
#include <string>

namespace gs {

class Application {
public:
    // The package's read-only assets directory (set by the host at start).
    static const std::string& AssetsDir();
    static void SetAssetsDir(std::string dir);

    // The app's writable data directory (set by the host at start).
    static const std::string& PersistentDataDir();
    static void SetPersistentDataDir(std::string dir);

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    static bool RunInBackground();
    static void SetRunInBackground(bool on);

    // Seconds before the screen dims; -1 means never.
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);

    // Simultaneous HTTP connections per host for the engine's HTTP client.
    static int DefaultConnectionLimit();
    static void SetDefaultConnectionLimit(int n);

    // Development builds may switch the profiler on.
    static bool ProfilerEnabled();
    static void SetProfilerEnabled(bool on);

    // Asks the frame loop to stop after the current frame, the process then
    // exiting with `exitCode`. Thread-safe.
    static void Quit(int exitCode = 0);
    static int ExitCode();
    static bool IsQuitRequested();
    static void ClearQuitRequest();
};

}  // namespace gs
