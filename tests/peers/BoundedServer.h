#pragma once
// Runs an httplib server on a thread of its own, bound to 127.0.0.1 on an
// ephemeral port, until Stop(), destruction or the end of its lifetime,
// whichever comes first: a test or demo peer never outlives its use.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace gs::peers {

class BoundedServer {
public:
    // Binds and starts serving; throws std::runtime_error naming `who` when
    // it cannot bind. `server` must outlive this object.
    BoundedServer(httplib::Server& server, std::chrono::milliseconds lifetime, const char* who);
    // Stops and joins both threads.
    ~BoundedServer();
    BoundedServer(const BoundedServer&) = delete;
    BoundedServer& operator=(const BoundedServer&) = delete;

    int Port() const { return mPort; }
    // Stops serving; idempotent, thread-safe.
    void Stop();
    // Waits `d` unless the server stops first; true when the whole wait passed.
    bool SleepUnlessStopped(std::chrono::milliseconds d);

private:
    httplib::Server& mServer;
    int mPort = 0;
    std::atomic<bool> mStopped{false};
    std::mutex mMutex;
    std::condition_variable mStopCv;
    std::thread mListener;
    std::thread mWatchdog;
};

}  // namespace gs::peers
