#pragma once
// The HTTP client's worker: one thread running libcurl's multi interface.
// Everything it learns is posted to the main-thread queue, in the order it
// happened, so callers see their responses and blocks on the main thread.
//
// Streamed bodies are flow-controlled: while a call has more than a few
// megabytes posted but not yet handed over, its transfer is paused, so a
// main thread that falls behind holds memory bounded instead of the whole
// file. Bodies with a consumer go to it on this thread instead, never
// paused; the main thread only hears of their progress.
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/http/HttpCall.h"

namespace gs {

class HttpWorker : public std::enable_shared_from_this<HttpWorker> {
public:
    // Throws std::runtime_error when libcurl cannot be set up.
    HttpWorker();
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // Starts the thread. Call once, after construction through make_shared.
    void Start();
    // Closes every call (none of their callbacks runs afterwards) and joins
    // the thread. Idempotent.
    void Stop();

    // Thread-safe. The request starts on the worker; a worker that has
    // stopped closes the call at once.
    void Add(std::shared_ptr<HttpCall> call);
    // Thread-safe, never blocks: makes the worker look at its calls again
    // (cancellations, paused transfers).
    void Wake();

    struct Transfer;

private:
    void Run();
    void StartTransfer(const std::shared_ptr<HttpCall>& call);
    void FinishTransfer(Transfer& t, int curlCode);
    // Hands the gathered bytes on; false when a consumer refused them (the
    // transfer must stop; its error is set).
    bool Flush(Transfer& t);
    void Sweep();

    std::mutex mMutex;  // guards mIncoming, mStopping and mMulti's lifetime
    std::vector<std::shared_ptr<HttpCall>> mIncoming;
    bool mStopping = false;
    void* mMulti = nullptr;  // CURLM*
    std::thread mThread;
    int mConnectionLimit = 0;
    // Worker thread only.
    std::vector<std::unique_ptr<Transfer>> mTransfers;
};

}  // namespace gs
