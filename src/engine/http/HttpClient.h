#pragma once
// The engine's HTTP client: GET, HEAD and POST over http:// and https://
// (certificates verified), run on one worker thread. Every callback runs on
// the main thread, from MainThreadQueue::Main(), in the order things
// happened; the main thread never waits for the network.
//
// Requests to one host share at most Application::DefaultConnectionLimit()
// connections (read when a request is sent); the others queue.
#include <functional>
#include <memory>

#include "engine/http/HttpBlock.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpRequestHandle.h"
#include "engine/http/HttpResponse.h"

namespace gs {

class HttpWorker;

class HttpClient {
public:
    using ResponseCallback = std::function<void(const HttpResponse&)>;
    using BlockCallback = std::function<void(const HttpResponse& head, const HttpBlock& block)>;

    // Starts the worker thread. Throws std::runtime_error if libcurl cannot start.
    HttpClient();
    // Cancels every request in flight (no callback of them runs afterwards)
    // and joins the worker.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Thread-safe. `onResponse` runs once with the whole body, or with the
    // error when the transfer failed. The request lives as long as the handle.
    [[nodiscard]] HttpRequestHandle Send(HttpRequest request, ResponseCallback onResponse);

    // Thread-safe. `onBlock` runs for each piece of the body as it arrives,
    // with the response's status and headers; then `onDone` runs once, with
    // the outcome (its body is empty). A body is whole only when `onDone`
    // reports success.
    [[nodiscard]] HttpRequestHandle SendStreaming(HttpRequest request, BlockCallback onBlock,
                                                  ResponseCallback onDone);

private:
    HttpRequestHandle Submit(std::shared_ptr<struct HttpCall> call);

    std::shared_ptr<HttpWorker> mWorker;
};

}  // namespace gs
