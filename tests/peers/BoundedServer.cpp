#include "peers/BoundedServer.h"

#include <httplib.h>

#include <stdexcept>
#include <string>

namespace gs::peers {

BoundedServer::BoundedServer(httplib::Server& server, std::chrono::milliseconds lifetime, const char* who)
    : mServer(server) {
    // Idle keep-alive connections hold up the stop for this long.
    mServer.set_keep_alive_timeout(1);
    mPort = mServer.bind_to_any_port("127.0.0.1");
    if (mPort <= 0) throw std::runtime_error(std::string(who) + ": cannot bind 127.0.0.1");
    mListener = std::thread([this] { mServer.listen_after_bind(); });
    // A stop that comes before the listener runs would be lost (the server
    // then waits in accept for ever), so return only once it listens.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!mServer.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    mWatchdog = std::thread([this, lifetime] {
        SleepUnlessStopped(lifetime);
        Stop();
    });
}

BoundedServer::~BoundedServer() {
    Stop();
    if (mWatchdog.joinable()) mWatchdog.join();
    if (mListener.joinable()) mListener.join();
}

void BoundedServer::Stop() {
    {
        std::lock_guard lock(mMutex);
        mStopped.store(true);
    }
    mStopCv.notify_all();
    mServer.stop();
}

bool BoundedServer::SleepUnlessStopped(std::chrono::milliseconds d) {
    std::unique_lock lock(mMutex);
    return !mStopCv.wait_for(lock, d, [this] { return mStopped.load(); });
}

}  // namespace gs::peers
