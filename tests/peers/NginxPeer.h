#pragma once
// NginxPeer: a real nginx serving one directory on 127.0.0.1, for tests that
// want a production web server on the other end (byte ranges included).
//
// nginx runs as a single foreground process from a configuration made from a
// template in a private temporary directory; it dies with the test process,
// is stopped after `lifetime`, and on destruction.
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace gs::peers {

class NginxPeer {
public:
    // The nginx binary: $GS_NGINX, else /usr/sbin/nginx, else nginx on PATH;
    // empty when there is none.
    static std::string FindBinary();

    // Starts nginx on a free loopback port serving `root`, with the template
    // at `configTemplate`. Throws std::runtime_error when it does not come up.
    NginxPeer(std::filesystem::path root, const std::filesystem::path& configTemplate,
              std::chrono::milliseconds lifetime = std::chrono::seconds(120));
    ~NginxPeer();
    NginxPeer(const NginxPeer&) = delete;
    NginxPeer& operator=(const NginxPeer&) = delete;

    int Port() const { return mPort; }
    // "http://127.0.0.1:<port>/" + path (without a leading "/").
    std::string Url(std::string_view path) const;
    // Stops nginx; idempotent.
    void Stop();

private:
    bool TryStart(const std::string& binary, const std::filesystem::path& root, const std::string& tmpl);

    std::filesystem::path mPrefix;
    int mPort = 0;
    pid_t mPid = -1;
    std::mutex mMutex;
    std::condition_variable mStopCv;
    bool mStopping = false;
    std::thread mWatchdog;
};

}  // namespace gs::peers
