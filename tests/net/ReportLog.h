#pragma once
// ReportLog: the reports of sessions (or of a client) as lines, in the order
// they were made, for tests that wait on them from the test thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "net/AuthcClient.h"
#include "net/Session.h"

namespace gs::test {

// Waits until pred() holds, polling, for at most timeout; true if it held.
inline bool WaitUntil(const std::function<bool()>& pred,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class ReportLog {
public:
    void Add(std::string line) {
        {
            std::lock_guard lock(mutex);
            lines.push_back(std::move(line));
        }
        changed.notify_all();
    }
    // Waits until at least n lines are there; true if they are.
    bool WaitCount(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, timeout, [&] { return lines.size() >= n; });
    }
    void Clear() {
        std::lock_guard lock(mutex);
        lines.clear();
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex);
        return lines;
    }

    static std::string Error(Authc::EErrors kind, int32_t code, const std::string& message) {
        return "error " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(code) + " " + message;
    }

    // Fills the four handler slots of session (or client) with recorders.
    template <class T>
    void Attach(T& target) {
        auto connected = [this](const Authc::Session::Ptr&) { Add("connected"); };
        auto receive = [this](const Authc::Session::Ptr&, Authc::Protocol p) { Add("record " + p.Type()); };
        auto error = [this](const Authc::Session::Ptr& s, Authc::EErrors kind, int32_t code, const std::string& m) {
            Add(std::string(s ? "" : "(no session) ") + Error(kind, code, m));
        };
        auto close = [this](const Authc::Session::Ptr&) { Add("close"); };
        if constexpr (std::is_same_v<T, Authc::AuthcClient>) {
            target.OnConnectedDelegate(connected);
        } else {
            target.ConnectedDelegate(connected);
        }
        target.ReceiveDelegate(receive);
        if constexpr (std::is_same_v<T, Authc::AuthcClient>) {
            target.ExceptionDelegate(error);
        } else {
            target.ExpectionDelegate(error);
        }
        target.OnCloseDelegate(close);
    }

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<std::string> lines;
};

}  // namespace gs::test
