#pragma once
// The state one request shares between its caller's handle, the HTTP worker
// and the callbacks queued for the main thread. Internal to the HTTP client.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/http/HttpBlock.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"

namespace gs {

class HttpWorker;

struct HttpCall {
    using ResponseCallback = std::function<void(const HttpResponse&)>;
    using BlockCallback = std::function<void(const HttpResponse& head, const HttpBlock& block)>;
    using Consumer = std::function<std::string(const HttpResponse& head, const HttpBlock& block)>;
    using ProgressCallback = std::function<void(const HttpResponse& head)>;

    HttpRequest request;
    bool streaming = false;
    int connectionLimit = 0;
    // Run on the main thread only; never reset while a callback may run.
    ResponseCallback onDone;
    BlockCallback onBlock;
    // Streamed to a consumer instead (SendConsumed): `consume` runs on the
    // worker thread, `onProgress` on the main thread, one call waiting at most.
    Consumer consume;
    ProgressCallback onProgress;
    std::atomic<bool> progressPending{false};

    // Once set, no further callback of this call runs: set by a cancel, by
    // the client's shutdown, and just before the final callback runs.
    std::atomic<bool> closed{false};
    // Streamed bytes posted to the main thread and not yet handed over; the
    // worker pauses the transfer while too many are waiting.
    std::atomic<std::int64_t> queuedBytes{0};
    std::atomic<bool> paused{false};
    std::weak_ptr<HttpWorker> worker;
};

}  // namespace gs
