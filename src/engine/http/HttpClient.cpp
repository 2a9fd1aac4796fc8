#include "engine/http/HttpClient.h"

#include <mutex>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/http/HttpCall.h"
#include "engine/http/HttpWorker.h"

namespace gs {

namespace {

// The workers of the clients made so far; never destroyed, so a client in a
// static may still be made or go during the process's own teardown.
struct Workers {
    std::mutex mutex;
    std::vector<std::weak_ptr<HttpWorker>> all;
};
Workers& AllWorkers() {
    static auto* workers = new Workers;
    return *workers;
}

}  // namespace

HttpClient::HttpClient() {
    // The queue must outlive a client kept in a static: making sure it exists
    // first puts its destruction after ours.
    MainThreadQueue::Main();
    mWorker = std::make_shared<HttpWorker>();
    mWorker->Start();
    auto& w = AllWorkers();
    std::lock_guard lock(w.mutex);
    std::erase_if(w.all, [](const std::weak_ptr<HttpWorker>& p) { return p.expired(); });
    w.all.push_back(mWorker);
}

void HttpClient::StopAll() {
    std::vector<std::shared_ptr<HttpWorker>> live;
    {
        auto& w = AllWorkers();
        std::lock_guard lock(w.mutex);
        for (const auto& p : w.all)
            if (auto worker = p.lock()) live.push_back(std::move(worker));
    }
    for (const auto& worker : live) worker->Stop();
}

HttpClient::~HttpClient() { mWorker->Stop(); }

HttpRequestHandle HttpClient::Send(HttpRequest request, ResponseCallback onResponse) {
    auto call = std::make_shared<HttpCall>();
    call->request = std::move(request);
    call->onDone = std::move(onResponse);
    return Submit(std::move(call));
}

HttpRequestHandle HttpClient::SendStreaming(HttpRequest request, BlockCallback onBlock,
                                            ResponseCallback onDone) {
    auto call = std::make_shared<HttpCall>();
    call->request = std::move(request);
    call->streaming = true;
    call->onBlock = std::move(onBlock);
    call->onDone = std::move(onDone);
    return Submit(std::move(call));
}

HttpRequestHandle HttpClient::SendConsumed(HttpRequest request, Consumer consume, ProgressCallback onProgress,
                                           ResponseCallback onDone) {
    auto call = std::make_shared<HttpCall>();
    call->request = std::move(request);
    call->streaming = true;
    call->consume = std::move(consume);
    call->onProgress = std::move(onProgress);
    call->onDone = std::move(onDone);
    return Submit(std::move(call));
}

HttpRequestHandle HttpClient::Submit(std::shared_ptr<HttpCall> call) {
    if (!call->onBlock) call->onBlock = [](const HttpResponse&, const HttpBlock&) {};
    call->connectionLimit = Application::DefaultConnectionLimit();
    call->worker = mWorker;
    mWorker->Add(call);
    return HttpRequestHandle(std::move(call));
}

}  // namespace gs
