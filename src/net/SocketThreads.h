#pragma once
// SocketThreads: the socket event loop and the small pool of threads that run
// it. Every socket completion and keep-alive step of the sessions made on this
// loop runs on one of these threads.
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <cstdint>
#include <thread>
#include <vector>

namespace Authc {

class SocketThreads {
public:
    static constexpr int32_t DefaultCount = 2;

    // Starts count threads (at least one) on a new event loop.
    explicit SocketThreads(int32_t count = DefaultCount);
    // Stop(); pending operations are dropped with the loop.
    ~SocketThreads();

    // Stops the loop and joins the threads: once it returns no handler runs
    // any more, while sockets made on the loop may still be destroyed.
    // Idempotent. Must not run on one of the pool's own threads.
    void Stop();
    SocketThreads(const SocketThreads&) = delete;
    SocketThreads& operator=(const SocketThreads&) = delete;

    asio::io_context& Context() { return io; }
    int32_t Count() const { return static_cast<int32_t>(threads.size()); }

private:
    void RunLoop();

    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work;
    std::vector<std::thread> threads;
};

}  // namespace Authc
