#pragma once
// Owns one request in flight. Dropping the handle cancels the request.
#include <memory>

namespace gs {

struct HttpCall;

class HttpRequestHandle {
public:
    HttpRequestHandle() = default;
    explicit HttpRequestHandle(std::shared_ptr<HttpCall> call);
    ~HttpRequestHandle();
    HttpRequestHandle(HttpRequestHandle&& other) noexcept = default;
    // Cancels the request this handle held before taking the other's.
    HttpRequestHandle& operator=(HttpRequestHandle&& other) noexcept;
    HttpRequestHandle(const HttpRequestHandle&) = delete;
    HttpRequestHandle& operator=(const HttpRequestHandle&) = delete;

    // Stops the request. Called on the main thread, no callback of it runs
    // after this returns, including ones already queued. Idempotent.
    void Cancel();
    // Lets the request run to its end without this handle.
    void Detach();
    // A request is held whose final callback has not run and that was not cancelled.
    bool Active() const;

private:
    std::shared_ptr<HttpCall> mCall;
};

}  // namespace gs
