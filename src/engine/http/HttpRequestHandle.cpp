/*
 * Ends a request by setting its shared closed flag, which queued callbacks test before they run.
 */
#include "engine/http/HttpRequestHandle.h"

#include "engine/http/HttpCall.h"
#include "engine/http/HttpWorker.h"

namespace gs {

HttpRequestHandle::HttpRequestHandle(std::shared_ptr<HttpCall> call) : mCall(std::move(call)) {}

HttpRequestHandle::~HttpRequestHandle() { Cancel(); }

HttpRequestHandle& HttpRequestHandle::operator=(HttpRequestHandle&& other) noexcept {
    if (this != &other) {
        Cancel();
        mCall = std::move(other.mCall);
    }
    return *this;
}

void HttpRequestHandle::Cancel() {
    if (!mCall) return;
    auto call = std::move(mCall);
    // Only the first to set the flag wakes the worker, so a call that is finished or already
    // cancelled costs nothing more; a worker that is gone is skipped.
    if (!call->closed.exchange(true)) {
        if (auto worker = call->worker.lock()) worker->Wake();
    }
}

void HttpRequestHandle::Detach() { mCall.reset(); }

bool HttpRequestHandle::Active() const { return mCall && !mCall->closed.load(); }

}  // namespace gs
