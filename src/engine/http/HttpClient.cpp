#include "engine/http/HttpClient.h"

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/http/HttpCall.h"
#include "engine/http/HttpWorker.h"

namespace gs {

HttpClient::HttpClient() {
    // The queue must outlive a client kept in a static: making sure it exists
    // first puts its destruction after ours.
    MainThreadQueue::Main();
    mWorker = std::make_shared<HttpWorker>();
    mWorker->Start();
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
