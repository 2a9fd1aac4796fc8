#include "engine/http/HttpClient.h"

#include <cstdint>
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
    // Counts the StopAll calls: a client made before one counts as stopped by
    // it, even when its worker is made only afterwards.
    std::uint64_t stops = 0;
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
    auto& w = AllWorkers();
    std::lock_guard lock(w.mutex);
    mStops = w.stops;
}

HttpWorker& HttpClient::Worker() {
    // Made with the first request: libcurl's start (and TLS's with it) and the
    // thread cost a run that never asks for anything a megabyte of memory.
    std::lock_guard own(mWorkerMutex);
    if (mWorker) return *mWorker;
    auto worker = std::make_shared<HttpWorker>();
    auto& w = AllWorkers();
    std::lock_guard lock(w.mutex);
    if (w.stops != mStops)
        worker->Stop();  // requests close at once
    else
        worker->Start();
    std::erase_if(w.all, [](const std::weak_ptr<HttpWorker>& p) { return p.expired(); });
    w.all.push_back(worker);
    mWorker = std::move(worker);
    return *mWorker;
}

void HttpClient::StopAll() {
    std::vector<std::shared_ptr<HttpWorker>> live;
    {
        auto& w = AllWorkers();
        std::lock_guard lock(w.mutex);
        ++w.stops;
        for (const auto& p : w.all)
            if (auto worker = p.lock()) live.push_back(std::move(worker));
    }
    for (const auto& worker : live) worker->Stop();
}

HttpClient::~HttpClient() {
    std::lock_guard own(mWorkerMutex);
    if (mWorker) mWorker->Stop();
}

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
    HttpWorker& worker = Worker();
    call->worker = worker.weak_from_this();
    worker.Add(call);
    return HttpRequestHandle(std::move(call));
}

}  // namespace gs
