#include "net/SocketThreads.h"

#include <exception>
#include <string>

#include "shell/LogManager.h"

namespace Authc {

SocketThreads::SocketThreads(int32_t count) : work(asio::make_work_guard(io)) {
    if (count < 1) count = 1;
    threads.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) threads.emplace_back([this] { RunLoop(); });
}

SocketThreads::~SocketThreads() { Stop(); }

void SocketThreads::Stop() {
    work.reset();
    io.stop();
    for (auto& t : threads)
        if (t.joinable()) t.join();
}

void SocketThreads::RunLoop() {
    // A handler that throws must not take a socket thread with it: the other
    // sessions on the loop still need it.
    for (;;) {
        try {
            io.run();
            return;
        } catch (const std::exception& e) {
            gs::LogManager::GetInstance().LogError(std::string("socket thread: ") + e.what());
        } catch (...) {
            gs::LogManager::GetInstance().LogError("socket thread: unknown exception");
        }
    }
}

}  // namespace Authc
