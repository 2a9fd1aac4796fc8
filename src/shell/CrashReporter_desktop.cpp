// Desktop stand-in of the crash reporter: on SIGSEGV, SIGBUS, SIGFPE, SIGILL
// or SIGABRT it writes crash-<pid>.txt (application id, signal, a raw
// backtrace) into the writable data directory, then lets the signal kill the
// process as it would have. Everything the handler touches is prepared
// beforehand: a signal handler may only use async-signal-safe calls.
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "engine/core/Application.h"
#include "shell/CrashReporter.h"

namespace gs {

namespace {
char gReportPath[4096];
char gHeader[512];
volatile std::sig_atomic_t gInHandler = 0;

void WriteAll(int fd, const char* s, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<std::size_t>(w);
    }
}

void OnFatalSignal(int sig) {
    if (!gInHandler) {
        gInHandler = 1;
        int fd = ::open(gReportPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            WriteAll(fd, gHeader, std::strlen(gHeader));
            const char* name = sigabbrev_np(sig);
            WriteAll(fd, "signal: SIG", 11);
            if (name) WriteAll(fd, name, std::strlen(name));
            WriteAll(fd, "\nbacktrace:\n", 12);
            void* frames[64];
            int n = ::backtrace(frames, 64);
            ::backtrace_symbols_fd(frames, n, fd);
            ::close(fd);
        }
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

class DesktopCrashReporter : public CrashReporter {
public:
    void SetDebugMode(bool on) override { mDebug = on; }
    void Init(const std::string& appId) override { mAppId = appId; }
    void EnableExceptionHandler() override {
        std::string dir = Application::PersistentDataDir();
        if (dir.empty()) return;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::string path = (std::filesystem::path(dir) / ("crash-" + std::to_string(::getpid()) + ".txt")).string();
        if (path.size() >= sizeof gReportPath) return;
        std::memcpy(gReportPath, path.c_str(), path.size() + 1);
        std::string header = "gameshell crash report\napp id: " + mAppId + "\n";
        header.resize(std::min(header.size(), sizeof gHeader - 1));
        std::memcpy(gHeader, header.c_str(), header.size() + 1);
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, OnFatalSignal);
    }

private:
    bool mDebug = false;
    std::string mAppId;
};

CrashReporter* gReporter = nullptr;
}  // namespace

CrashReporter& CrashReporter::Get() {
    static DesktopCrashReporter desktop;
    return gReporter ? *gReporter : desktop;
}

void CrashReporter::Set(CrashReporter* reporter) { gReporter = reporter; }

}  // namespace gs
