#pragma once
// The engine's HTTP client: GET, HEAD and POST over http:// and https://
// (certificates verified), run on one worker thread. Every callback runs on
// the main thread, from MainThreadQueue::Main(), in the order things
// happened; the main thread never waits for the network.
//
// Requests to one host share at most Application::DefaultConnectionLimit()
// connections (read when a request is sent); the others queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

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

    // The worker thread starts with the first request; that request throws
    // std::runtime_error if libcurl cannot start.
    HttpClient();
    // Cancels every request in flight (no callback of them runs afterwards)
    // and joins the worker.
    ~HttpClient();
    // Stops the worker of every client alive, as each one's destruction
    // would: for an exit that leaves clients in statics or in managers that
    // are never destroyed. Their requests are closed; new ones close at once.
    static void StopAll();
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

    // Thread-safe. The body goes, as it arrives, to `consume`, which runs on
    // the HTTP worker thread: the transfer never waits for the main thread
    // (for bodies written straight to disk). A text returned by `consume`
    // stops the transfer, and `onDone` reports it as the error; an empty
    // text goes on. After blocks were consumed `onProgress` runs on the main
    // thread, never more than one call waiting. Then `onDone` runs once, as
    // for SendStreaming. `consume` runs while the main thread goes on: what it
    // touches must be guarded. None starts once the request is cancelled, but
    // one already running finishes.
    using Consumer = std::function<std::string(const HttpResponse& head, const HttpBlock& block)>;
    using ProgressCallback = std::function<void(const HttpResponse& head)>;
    [[nodiscard]] HttpRequestHandle SendConsumed(HttpRequest request, Consumer consume, ProgressCallback onProgress,
                                                 ResponseCallback onDone);

private:
    HttpRequestHandle Submit(std::shared_ptr<struct HttpCall> call);

    HttpWorker& Worker();

    std::mutex mWorkerMutex;
    std::shared_ptr<HttpWorker> mWorker;
    std::uint64_t mStops = 0;
};

}  // namespace gs
