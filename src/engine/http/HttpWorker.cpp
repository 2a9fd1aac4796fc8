/*
 * Runs HTTP transfers through libcurl's multi interface on one thread. Add queues a call under the
 * mutex; Run takes it, StartTransfer turns it into a Transfer, and curl's callbacks collect
 * headers and body there. Flush passes streamed bytes to the consumer or the main-thread queue,
 * and FinishTransfer posts the final response after them. The call's closed flag links the
 * threads: cancelling, finishing and shutdown set it, and posted callbacks test it first. Between
 * Start and the join, other threads touch the multi handle only through multi_wakeup.
 */
#include "engine/http/HttpWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/AsciiCase.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/SharedLibrary.h"

namespace gs {

namespace {

// Pause a streamed transfer above the high mark of bytes waiting for the main
// thread, resume it below the low mark.
constexpr std::int64_t kHighWater = std::int64_t{8} << 20;
// The gap between the marks, 8388608 and 2097152 bytes, keeps a transfer from stopping and
// starting again with each block the main thread takes.
constexpr std::int64_t kLowWater = std::int64_t{2} << 20;
// Body bytes that arrive within one pass of the multi loop are handed over as
// one block, up to this size: fewer, larger posts for fast transfers, while a
// slow drip still reaches the caller as soon as it arrives.
constexpr std::size_t kMaxBlock = std::size_t{256} << 10;

// libcurl, with the TLS stack and the rest it brings, is opened with the
// first worker: a run that never asks for anything does not map it.
#define GS_CURL_FUNCTIONS(X)                                                                                      \
    X(curl_, global_init) X(curl_, easy_init) X(curl_, easy_cleanup) X(curl_, easy_setopt) X(curl_, easy_getinfo) \
    X(curl_, easy_pause) X(curl_, easy_strerror) X(curl_, multi_init) X(curl_, multi_cleanup)                    \
    X(curl_, multi_setopt) X(curl_, multi_add_handle) X(curl_, multi_remove_handle) X(curl_, multi_perform)      \
    X(curl_, multi_poll) X(curl_, multi_wakeup) X(curl_, multi_info_read) X(curl_, slist_append)                \
    X(curl_, slist_free_all)

struct CurlLibrary {
    GS_CURL_FUNCTIONS(GS_LIBRARY_MEMBER)

    CurlLibrary() {
        SharedLibrary lib(GS_SONAME_CURL);
        GS_CURL_FUNCTIONS(GS_LIBRARY_BIND)
        if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("http: libcurl initialisation failed");
    }
};

// Opened, bound and started once; throws (and tries again next time) when
// the library cannot be loaded.
const CurlLibrary& LibCurl() { return Library<CurlLibrary>(); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// Rounds up, as curl takes this period in whole seconds and 0 would turn the check off: 1 ms gives
// 1000 / 1000 = 1, 1500 ms gives 2499 / 1000 = 2.
long Seconds(std::chrono::milliseconds ms) {
    return static_cast<long>((ms.count() + 999) / 1000);
}

}  // namespace

// Worker-side state of one call. curl holds this object's address for its callbacks and as the
// private pointer, so it must not move; mTransfers therefore keeps it through unique_ptr.
struct HttpWorker::Transfer {
    HttpWorker* worker = nullptr;
    std::shared_ptr<HttpCall> call;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    int status = 0;
    std::string reason;
    std::vector<std::pair<std::string, std::string>> headers;
    bool skipBody = false;  // body of a redirect that curl is about to follow
    std::int64_t received = 0;
    std::int64_t contentLength = -1;
    std::string body;                           // whole-body requests
    std::shared_ptr<const HttpResponse> head;  // streamed: status and headers, made once
    std::string gather;                         // streamed bytes not yet posted
    bool paused = false;
    std::string abortError;  // our own reason to stop the transfer
    bool bodyDropped = false;  // stopped at maxBodyBytes, as asked: not a failure

    // The easy handle must be out of the multi set before this runs, so code that drops a started
    // transfer calls multi_remove_handle first.
    ~Transfer() {
        if (headerList) LibCurl().slist_free_all(headerList);
        if (easy) LibCurl().easy_cleanup(easy);
    }

    HttpResponse Snapshot() const {
        HttpResponse r;
        r.statusCode = status;
        r.reason = reason;
        r.headers = headers;
        r.received = received;
        r.contentLength = contentLength;
        return r;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        std::string_view line = Trim(std::string_view(data, n));
        if (line.starts_with("HTTP/")) {
            // A new response (an interim 1xx or a redirect came before): start over.
            t->headers.clear();
            t->reason.clear();
            t->status = 0;
            t->skipBody = false;
            // "HTTP/1.1 404 Not Found" gives status 404, as from_chars stops at the space, and
            // reason "Not Found". "HTTP/2 200" has no second space, so the reason stays empty.
            auto sp = line.find(' ');
            if (sp != std::string_view::npos) {
                std::string_view rest = line.substr(sp + 1);
                std::from_chars(rest.data(), rest.data() + rest.size(), t->status);
                auto sp2 = rest.find(' ');
                if (sp2 != std::string_view::npos) t->reason = std::string(Trim(rest.substr(sp2 + 1)));
            }
        } else if (!line.empty()) {
            auto colon = line.find(':');
            if (colon != std::string_view::npos)
                t->headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                        std::string(Trim(line.substr(colon + 1))));
        } else {
            // The blank line ends the header block, so status and headers are known before body
            // bytes come. A 3xx without Location is not followed and its body is kept.
            bool redirect = t->status >= 300 && t->status <= 399 && t->call->request.followRedirects;
            t->skipBody = redirect && std::any_of(t->headers.begin(), t->headers.end(), [](auto& h) {
                              return h.first.size() == 8 && AsciiLower(h.first) == "location";
                          });
        }
        return n;
    }

    // Returning n takes the bytes; returning 0 for a non-empty piece makes curl end the transfer
    // with a write error, which Run then hands to FinishTransfer.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->call->closed.load()) return 0;
        if (t->skipBody) return n;
        if (!t->call->streaming) {
            // Checked before appending, so the stored body stays within the limit: with a limit of
            // 10 and 8 bytes held, 2 more fit, 3 more end the transfer.
            if (t->body.size() + n > t->call->request.maxBodyBytes) {
                if (t->call->request.dropLongBody) {
                    t->bodyDropped = true;
                    std::string().swap(t->body);
                } else {
                    t->abortError = "response body larger than " +
                                    std::to_string(t->call->request.maxBodyBytes) + " bytes";
                }
                return 0;
            }
            t->body.append(data, n);
            t->received += static_cast<std::int64_t>(n);
            return n;
        }
        if (t->call->consume) {
            t->gather.append(data, n);
            t->received += static_cast<std::int64_t>(n);
            if (t->gather.size() >= kMaxBlock && !t->worker->Flush(*t)) return 0;
            return n;
        }
        // Gathered bytes count too, as they will be queued next. The new piece does not, so the
        // total can pass the mark by one piece.
        if (t->call->queuedBytes.load() + static_cast<std::int64_t>(t->gather.size()) >= kHighWater) {
            // curl keeps these bytes and offers them again once resumed.
            t->paused = true;
            t->call->paused.store(true);
            return CURL_WRITEFUNC_PAUSE;
        }
        t->gather.append(data, n);
        t->received += static_cast<std::int64_t>(n);
        if (t->gather.size() >= kMaxBlock) t->worker->Flush(*t);
        return n;
    }
};

HttpWorker::HttpWorker() {
    mMulti = LibCurl().multi_init();
    if (!mMulti) throw std::runtime_error("http: cannot create the transfer set");
}

HttpWorker::~HttpWorker() {
    Stop();
    if (mMulti) LibCurl().multi_cleanup(static_cast<CURLM*>(mMulti));
}

void HttpWorker::Start() { mThread = std::thread([this] { Run(); }); }

// Joining happens outside the lock, because Run needs the mutex to see mStopping and to close the
// remaining calls.
void HttpWorker::Stop() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
        if (mMulti) LibCurl().multi_wakeup(static_cast<CURLM*>(mMulti));
    }
    if (mThread.joinable()) mThread.join();
}

void HttpWorker::Add(std::shared_ptr<HttpCall> call) {
    std::lock_guard lock(mMutex);
    // Run closes what is left in mIncoming under the same mutex after mStopping is set, so a call
    // arriving late is closed either there or here.
    if (mStopping) {
        call->closed.store(true);
        return;
    }
    mIncoming.push_back(std::move(call));
    LibCurl().multi_wakeup(static_cast<CURLM*>(mMulti));
}

void HttpWorker::Wake() {
    std::lock_guard lock(mMutex);
    if (mMulti && !mStopping) LibCurl().multi_wakeup(static_cast<CURLM*>(mMulti));
}

void HttpWorker::StartTransfer(const std::shared_ptr<HttpCall>& call) {
    const CurlLibrary& curl = LibCurl();
    auto* multi = static_cast<CURLM*>(mMulti);
    // The limit belongs to the whole multi set, so the latest positive value applies to other
    // calls' connections as well.
    if (call->connectionLimit > 0 && call->connectionLimit != mConnectionLimit) {
        mConnectionLimit = call->connectionLimit;
        curl.multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(mConnectionLimit));
    }
    auto t = std::make_unique<Transfer>();
    t->worker = this;
    t->call = call;
    t->easy = curl.easy_init();
    const HttpRequest& rq = call->request;
    // Failures to start go through FinishTransfer too, so the caller still gets onDone. The
    // Transfer can go right after, as the posted response owns its data.
    if (!t->easy) {
        t->abortError = "cannot create a transfer";
        FinishTransfer(*t, CURLE_FAILED_INIT);
        return;
    }
    CURL* e = t->easy;
    curl.easy_setopt(e, CURLOPT_URL, rq.url.c_str());
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, rq.followRedirects ? 1L : 0L);
    curl.easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl.easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl.easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl.easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl.easy_setopt(e, CURLOPT_BUFFERSIZE, 128L * 1024L);
    if (rq.connectTimeout.count() > 0)
        curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(rq.connectTimeout.count()));
    if (rq.transferTimeout.count() > 0) {
        // Less than one byte a second for the whole period counts as silence;
        // curl leaves paused transfers out of this check.
        curl.easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl.easy_setopt(e, CURLOPT_LOW_SPEED_TIME, Seconds(rq.transferTimeout));
    }
    if (rq.totalTimeout.count() > 0)
        curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(rq.totalTimeout.count()));

    switch (rq.method) {
    case HttpMethod::Get: curl.easy_setopt(e, CURLOPT_HTTPGET, 1L); break;
    case HttpMethod::Head: curl.easy_setopt(e, CURLOPT_NOBODY, 1L); break;
    case HttpMethod::Post:
        curl.easy_setopt(e, CURLOPT_POST, 1L);
        curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(rq.body.size()));
        curl.easy_setopt(e, CURLOPT_POSTFIELDS, rq.body.data());  // lives as long as the call
        if (!rq.contentType.empty())
            t->headerList = curl.slist_append(t->headerList, ("Content-Type: " + rq.contentType).c_str());
        // No wait for "100 Continue" before larger bodies.
        t->headerList = curl.slist_append(t->headerList, "Expect:");
        break;
    }
    if (rq.rangeFrom) {
        std::string range = std::to_string(*rq.rangeFrom) + "-";
        if (rq.rangeTo) range += std::to_string(*rq.rangeTo);
        curl.easy_setopt(e, CURLOPT_RANGE, range.c_str());  // curl copies strings
    }
    for (const auto& [name, value] : rq.headers) {
        // "Name;" is how curl is told to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headerList = curl.slist_append(t->headerList, line.c_str());
    }
    if (t->headerList) curl.easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

    if (curl.multi_add_handle(multi, e) != CURLM_OK) {
        t->abortError = "cannot start the transfer";
        FinishTransfer(*t, CURLE_FAILED_INIT);
        return;
    }
    // Only handles already in the multi set get here, so Sweep and the shutdown can remove each
    // entry's handle without asking.
    mTransfers.push_back(std::move(t));
}

bool HttpWorker::Flush(Transfer& t) {
    if (t.gather.empty()) return true;
    // Made at the first flush, when the final headers are in, and shared by later blocks. Its
    // received count stays at that moment's value; the running count goes with each HttpBlock.
    if (!t.head) {
        curl_off_t length = -1;
        if (LibCurl().easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            t.contentLength = length;
        t.head = std::make_shared<const HttpResponse>(t.Snapshot());
    }
    // With a declared length of 1000, the block that brings received to 1000 is complete. With no
    // length (-1) no block is, and the end shows only in onDone.
    bool complete = t.contentLength >= 0 && t.received >= t.contentLength;
    if (t.call->consume) {
        std::string error;
        if (!t.call->closed.load()) error = t.call->consume(*t.head, HttpBlock{t.gather, t.received, complete});
        t.gather.clear();
        if (!error.empty()) {
            t.abortError = std::move(error);
            return false;
        }
        // At most one progress post per call waits in the queue. The flag is cleared before the
        // callback, so bytes arriving during it can post again.
        if (t.call->onProgress && !t.call->progressPending.exchange(true)) {
            MainThreadQueue::Main().Post([call = t.call, head = t.head] {
                call->progressPending.store(false);
                if (!call->closed.load()) call->onProgress(*head);
            });
        }
        return true;
    }
    auto size = static_cast<std::int64_t>(t.gather.size());
    // Added before posting; otherwise the main thread could subtract the block first and the count
    // would go below zero.
    t.call->queuedBytes.fetch_add(size);
    std::weak_ptr<HttpWorker> self = weak_from_this();
    MainThreadQueue::Main().Post([call = t.call, head = t.head, data = std::move(t.gather),
                                  received = t.received, complete, self, size] {
        if (!call->closed.load()) call->onBlock(*head, HttpBlock{data, received, complete});
        // Subtracted for cancelled calls too. fetch_sub returns the old value: 2200000 queued less
        // a block of 200000 leaves 2000000, below the low mark, so the worker of a paused transfer
        // is woken to let Sweep resume it.
        std::int64_t left = call->queuedBytes.fetch_sub(size) - size;
        if (left <= kLowWater && call->paused.load())
            if (auto worker = self.lock()) worker->Wake();
    });
    t.gather.clear();
    return true;
}

// Flushes the remaining streamed bytes first, so the last block reaches the main thread before
// onDone. A consumer that refuses that block sets abortError, which outranks curl's code and turns
// even CURLE_OK into an Error.
void HttpWorker::FinishTransfer(Transfer& t, int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    if (t.easy && t.call->streaming) Flush(t);
    HttpResponse r = t.Snapshot();
    if (t.easy) {
        if (r.statusCode == 0) {
            long status = 0;
            LibCurl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            r.statusCode = static_cast<int>(status);
        }
        curl_off_t length = -1;
        if (LibCurl().easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            r.contentLength = length;
    }
    r.body = std::move(t.body);
    r.bodyDropped = t.bodyDropped;
    // Dropping made OnBody return 0, so curl reports a write error here; testing the flag first
    // keeps that from counting as a failure.
    if (t.bodyDropped) {
        r.result = HttpResult::Finished;
    } else if (!t.abortError.empty()) {
        r.result = HttpResult::Error;
        r.error = t.abortError;
    } else if (code == CURLE_OK) {
        r.result = HttpResult::Finished;
    } else {
        r.result = code == CURLE_OPERATION_TIMEDOUT ? HttpResult::TimedOut : HttpResult::Error;
        r.error = t.errorText[0] ? t.errorText : LibCurl().easy_strerror(code);
    }
    MainThreadQueue::Main().Post([call = t.call, r = std::move(r)] {
        // Whoever sets closed first wins: after a Cancel onDone stays silent, and during onDone
        // the handle is already inactive.
        if (call->closed.exchange(true)) return;
        if (call->onDone) call->onDone(r);
    });
}

void HttpWorker::Sweep() {
    auto* multi = static_cast<CURLM*>(mMulti);
    // Cancelled calls go without a word; marked first, erased after the walk.
    for (auto& t : mTransfers) {
        if (t->call->closed.load()) {
            LibCurl().multi_remove_handle(multi, t->easy);
            t.reset();
        } else if (t->paused && t->call->queuedBytes.load() <= kLowWater) {
            // Cleared before resuming, since easy_pause may call OnBody at once with the held
            // bytes. If that pauses again, a later clear would wipe the new mark and the transfer
            // would stay stopped.
            t->paused = false;
            t->call->paused.store(false);
            LibCurl().easy_pause(t->easy, CURLPAUSE_CONT);
        }
    }
    std::erase(mTransfers, nullptr);
}

// One pass starts new calls, sweeps, lets curl work, finishes what is done, flushes the rest and
// sleeps. Sweep comes before multi_perform so that cancelled calls do no more work and resumed
// ones go on in the same pass.
void HttpWorker::Run() {
    auto* multi = static_cast<CURLM*>(mMulti);
    for (;;) {
        std::vector<std::shared_ptr<HttpCall>> incoming;
        {
            std::lock_guard lock(mMutex);
            if (mStopping) break;
            incoming.swap(mIncoming);
        }
        for (auto& call : incoming)
            if (!call->closed.load()) StartTransfer(call);
        Sweep();

        int running = 0;
        LibCurl().multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = LibCurl().multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            void* priv = nullptr;
            LibCurl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            auto* t = static_cast<Transfer*>(priv);
            CURLcode result = msg->data.result;  // msg is invalid after remove_handle
            LibCurl().multi_remove_handle(multi, t->easy);
            FinishTransfer(*t, result);
            for (auto& owned : mTransfers)
                if (owned.get() == t) owned.reset();
        }
        std::erase(mTransfers, nullptr);
        // Blocks below kMaxBlock go out at the end of the pass. A consumer's refusal found here
        // happens outside curl's callbacks, so the transfer is removed by hand.
        for (auto& t : mTransfers) {
            if (!t->call->streaming || Flush(*t)) continue;
            LibCurl().multi_remove_handle(multi, t->easy);
            FinishTransfer(*t, CURLE_WRITE_ERROR);
            t.reset();
        }
        std::erase(mTransfers, nullptr);

        // Sleeps until a socket is ready, multi_wakeup is called or a second has passed. A wakeup
        // sent before the poll starts makes it return at once, so a call added meanwhile is not
        // left waiting.
        LibCurl().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Shutdown: nothing in flight reports anything any more.
    for (auto& t : mTransfers) {
        t->call->closed.store(true);
        LibCurl().multi_remove_handle(multi, t->easy);
    }
    mTransfers.clear();
    std::lock_guard lock(mMutex);
    for (auto& call : mIncoming) call->closed.store(true);
    mIncoming.clear();
}

}  // namespace gs
