// Memory, beside its goals:
//  - the peak resident size of a whole `gameshell run` of the hello example
//    (packed first; 120 frames on the windows profile), read from the child's
//    resource usage; the best of a few runs, as the kernel's accounting of
//    shared pages varies a little from run to run;
//  - the heap held by one idle keyed session: connected, keep-alive set up,
//    RC4 out and RC4 with MPPC in, nothing to do. The server side is a bare
//    listening socket (the kernel completes the handshake without an
//    accept), so that nothing but the sessions allocates meanwhile; the heap
//    in use before and after a number of them, divided.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchTools.h"
#include "engine/core/Application.h"
#include "net/ARCFourSecurity.h"
#include "net/DecomARC4Scurity.h"
#include "net/Protocol.h"
#include "net/Session.h"
#include "net/SocketThreads.h"

namespace fs = std::filesystem;

namespace {

constexpr double kBootGoalMiB = 20;
constexpr double kSessionGoalKiB = 16;
constexpr int kSessions = 32;

// Runs argv to its end; its peak resident size in KiB, or -1.
long PeakKiB(const std::vector<std::string>& args) {
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void PrintAgainstGoal(const char* label, double value, const char* unit, double goal) {
    std::printf("%s: %.1f %s = %.3f of the goal (goal < %.0f %s: %s)\n", label, value, unit, value / goal, goal, unit,
                value < goal ? "met" : "NOT met");
}

double IdleKeyedSessionBytes() {
    const std::vector<uint8_t> key = {0x10, 0x22, 0x34, 0x46, 0x58, 0x6a};
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    Authc::SocketThreads threads(1);
    std::vector<Authc::Session::Ptr> sessions;
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < kSessions; ++i) {
        auto session = Authc::Session::Create(threads.Context(), asio::ip::make_address("127.0.0.1"),
                                              acceptor.local_endpoint().port());
        session->SetupKeepAlive(Authc::Protocol::KeepAlive(), 10000);
        session->Connect();
        auto out = std::make_shared<Authc::ARCFourSecurity>();
        out->SetParameter(Authc::Octets(key.data(), static_cast<int32_t>(key.size())));
        auto in = std::make_shared<Authc::DecomARC4Scurity>();
        in->SetParameter(Authc::Octets(key.data(), static_cast<int32_t>(key.size())));
        session->OutSecurity(out);
        session->InSecurity(in);
        sessions.push_back(std::move(session));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline &&
           !std::all_of(sessions.begin(), sessions.end(), [](const auto& s) { return s->Connected(); }))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the first keep-alives have left
    const size_t after = mallinfo2().uordblks;
    threads.Stop();
    return after > before ? static_cast<double>(after - before) / kSessions : 0;
}

}  // namespace

int main() {
    const gs::bench::ScratchDir scratch("memory-bench");
    const fs::path& tmp = scratch.Path();
    const char* src = std::getenv("GS_SOURCE_DIR");
    const fs::path source = src ? src : GS_SOURCE_DIR_FALLBACK;
    const std::string bin = GS_GAMESHELL_BINARY;
    const std::string assets = (tmp / "hello").string();
    if (PeakKiB({bin, "pack", (source / "examples/hello").string(), assets}) < 0) {
        std::fprintf(stderr, "cannot pack the hello example\n");
        return 1;
    }
    long best = -1;
    for (int i = 0; i < 5; ++i) {
        const std::string data = (tmp / ("data" + std::to_string(i))).string();
        long kib = PeakKiB({bin, "run", "--assets", assets, "--data-dir", data, "--target", "windows", "--frames",
                            "120", "--fixed-dt", "0.0166667"});
        if (kib < 0) {
            std::fprintf(stderr, "the hello example did not run\n");
            return 1;
        }
        best = best < 0 ? kib : std::min(best, kib);
    }
    PrintAgainstGoal("peak resident size of a boot of the hello example", static_cast<double>(best) / 1024, "MiB",
                     kBootGoalMiB);

    gs::Application::SetPersistentDataDir((tmp / "net").string());
    PrintAgainstGoal("heap held by one idle keyed session", IdleKeyedSessionBytes() / 1024, "KiB", kSessionGoalKiB);
    return 0;
}
