/*
 * Runs nginx as a child process and ends it on request, at a deadline or on destruction. The
 * constructor reads the configuration template and lets TryStart fill it in, fork, exec and poll
 * until the port answers, picking a port anew on each attempt. A watchdog thread then waits for
 * the lifetime or a stop request and calls Stop. From then on mMutex guards mPid and mStopping,
 * and mPid returns to -1 once the child is reaped.
 */
#include "peers/NginxPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace gs::peers {

namespace fs = std::filesystem;

namespace {

// The search resumes behind the inserted text, so a replacement containing the token is not
// expanded again. from must not be empty, or the loop would not end.
void ReplaceAll(std::string& s, std::string_view from, const std::string& to) {
    for (auto pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

// A port the kernel just handed out and released; nginx takes it a moment
// later. Another process could take it first, so the caller retries.
int FreeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    // sin_port is still zero, which makes the kernel choose a port; getsockname reads back which
    // one.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

bool CanConnect(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::string NginxPeer::FindBinary() {
    // A GS_NGINX that is set but not executable yields an empty result instead of falling through
    // to the other places; an empty one counts as unset.
    if (const char* env = std::getenv("GS_NGINX"); env && *env) return ::access(env, X_OK) == 0 ? env : "";
    if (::access("/usr/sbin/nginx", X_OK) == 0) return "/usr/sbin/nginx";
    if (const char* path = std::getenv("PATH")) {
        std::stringstream ss(path);
        for (std::string dir; std::getline(ss, dir, ':');) {
            std::string p = dir + "/nginx";
            if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p;
        }
    }
    return "";
}

NginxPeer::NginxPeer(fs::path root, const fs::path& configTemplate, std::chrono::milliseconds lifetime) {
    std::string binary = FindBinary();
    if (binary.empty()) throw std::runtime_error("NginxPeer: no nginx binary");
    std::ifstream in(configTemplate);
    if (!in) throw std::runtime_error("NginxPeer: cannot read " + configTemplate.string());
    std::stringstream tmpl;
    tmpl << in.rdbuf();

    std::random_device rd;
    mPrefix = fs::temp_directory_path() / ("gs-nginx-" + std::to_string(rd()));
    fs::create_directories(mPrefix);
    // nginx would resolve a relative root against its own prefix, not the directory the tests run
    // in.
    root = fs::absolute(root);
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) started = TryStart(binary, root, tmpl.str());
    if (!started) {
        // The destructor does not run when a constructor throws, so the directory is removed here.
        std::error_code ec;
        fs::remove_all(mPrefix, ec);
        throw std::runtime_error("NginxPeer: nginx did not start");
    }
    mWatchdog = std::thread([this, lifetime] {
        std::unique_lock lock(mMutex);
        mStopCv.wait_for(lock, lifetime, [this] { return mStopping; });
        // Stop locks mMutex itself, and std::mutex is not recursive.
        lock.unlock();
        Stop();
    });
}

bool NginxPeer::TryStart(const std::string& binary, const fs::path& root, const std::string& tmpl) {
    int port = FreeLoopbackPort();
    if (port <= 0) return false;
    std::string conf = tmpl;
    ReplaceAll(conf, "@PREFIX@", mPrefix.string());
    ReplaceAll(conf, "@PORT@", std::to_string(port));
    ReplaceAll(conf, "@ROOT@", root.string());
    fs::path confPath = mPrefix / "nginx.conf";
    // The temporary stream closes at the end of this statement, so the file is written out before
    // nginx opens it.
    std::ofstream(confPath) << conf;

    // Everything the child needs is made before fork: after it, only
    // async-signal-safe calls until exec.
    std::string prefixArg = mPrefix.string() + "/";
    std::string errorLog = (mPrefix / "error.log").string();
    std::string stderrLog = (mPrefix / "stderr.log").string();
    std::string confArg = confPath.string();
    std::vector<char*> argv = {const_cast<char*>(binary.c_str()), const_cast<char*>("-p"),
                               prefixArg.data(), const_cast<char*>("-e"), errorLog.data(),
                               const_cast<char*>("-c"), confArg.data(), nullptr};
    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Had the parent died before prctl took effect, no signal would come; a changed parent id
        // reveals that.
        if (::getppid() != parent) ::_exit(127);
        int fd = ::open(stderrLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    // Up to 250 rounds of 20 ms, about 5 seconds. The exit check comes before the connect, which
    // could also succeed against another process holding the port.
    for (int i = 0; i < 250; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return false;  // exited: port taken, bad config
        if (CanConnect(port)) {
            mPid = pid;
            mPort = port;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return false;
}

NginxPeer::~NginxPeer() {
    // Stop wakes the watchdog, whose own Stop call then finds mPid at -1. The join must come
    // before the members it uses are destroyed.
    Stop();
    if (mWatchdog.joinable()) mWatchdog.join();
    std::error_code ec;
    fs::remove_all(mPrefix, ec);
}

void NginxPeer::Stop() {
    std::lock_guard lock(mMutex);
    mStopping = true;
    mStopCv.notify_all();
    // kill with -1 would signal every process the user may signal, so the call must end here once
    // the child is reaped.
    if (mPid <= 0) return;
    ::kill(mPid, SIGTERM);
    // Gives nginx about 2 seconds to leave before SIGKILL. The mutex stays held, so a concurrent
    // caller waits until the child is gone.
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(mPid, nullptr, WNOHANG) == mPid) {
            mPid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(mPid, SIGKILL);
    ::waitpid(mPid, nullptr, 0);
    mPid = -1;
}

std::string NginxPeer::Url(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return "http://127.0.0.1:" + std::to_string(mPort) + "/" + std::string(path);
}

}  // namespace gs::peers
