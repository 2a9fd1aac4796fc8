#include "update/HttpDownload.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/http/HttpClient.h"
#include "shell/Common.h"
#include "shell/LogManager.h"

namespace fs = std::filesystem;

namespace gs {

namespace {

constexpr std::chrono::milliseconds kTimeout{10000};

HttpRequest MakeRequest(HttpMethod method, const std::string& url) {
    HttpRequest r;
    r.method = method;
    r.url = url;
    r.connectTimeout = kTimeout;
    r.transferTimeout = kTimeout;
    return r;
}

// A decimal length that fits in 32 signed bits, or nothing.
std::optional<std::int32_t> ParseLength(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::int32_t v = 0;
    const char* end = text->data() + text->size();
    auto [p, ec] = std::from_chars(text->data(), end, v);
    if (ec != std::errc() || p != end || v < 0) return std::nullopt;
    return v;
}

// The first byte of "bytes S-E/T", or nothing when it does not read so.
std::optional<std::int64_t> RangeStart(const std::optional<std::string>& text) {
    if (!text || text->compare(0, 6, "bytes ") != 0) return std::nullopt;
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(text->data() + 6, text->data() + text->size(), v);
    if (ec != std::errc() || p == text->data() + text->size() || *p != '-') return std::nullopt;
    return v;
}

}  // namespace

HttpClient& HttpDownload::Client() {
    static HttpClient client;
    return client;
}

// One body request's view of the target. The worker appends the blocks; the
// main thread reads how far it got, and closes the file once the request has
// ended, or stops it (after Stop() nothing more is written).
struct HttpDownload::Body {
    // Fixed when the request is made.
    std::string url, dest;
    std::optional<std::int32_t> limit;

    std::mutex mutex;
    std::FILE* file = nullptr;
    bool stopped = false;
    std::int32_t length = 0;  // bytes of the target this object wrote
    bool started = false;     // the first answer has been looked at
    bool restart = false;     // the server sent the whole file again: the next open starts it afresh
    bool restarted = false;   // ... which has not been logged yet
    bool complete = false;    // the last block written reached the declared length
    std::string failure;      // the error line that stopped the request

    // The worker's part: appends one block. A text stops the request.
    std::string Consume(const HttpResponse& head, const HttpBlock& block) {
        std::lock_guard lock(mutex);
        if (stopped) return "stopped";
        // The body of a failed answer is no part of the file; the failure is
        // told once, by the final callback.
        if (head.statusCode < 200 || head.statusCode > 299) return {};
        if (!started && !Begin(head)) return failure;
        if (limit && length + static_cast<std::int64_t>(block.data.size()) > *limit) {
            Close();
            return failure = "Request " + url + ", the file grows past the " + std::to_string(*limit) +
                             " bytes accepted";
        }
        std::string why;
        if (!Write(block.data.data(), block.data.size(), why)) {
            Close();
            return failure = "Request " + url + ", cannot write " + dest + ": " + why;
        }
        complete = block.complete;
        return {};
    }

    // Looks at the first answer; false (failure set) when it fails the download.
    bool Begin(const HttpResponse& head) {
        started = true;
        if (head.statusCode == 206) {
            auto start = RangeStart(head.Header("content-range"));
            if (start && *start != length) {
                failure = "Request " + url + ", asked for bytes from " + std::to_string(length) +
                          " but the server sent bytes from " + std::to_string(*start);
                return false;
            }
        } else if (length > 0) {
            // Any other success to a ranged request is the whole file from its
            // first byte: appending it would leave a file that can never be right.
            restart = restarted = true;
            length = 0;
        }
        return true;
    }

    // Appends a block; on failure gives the reason.
    bool Write(const char* data, std::size_t size, std::string& why) {
        if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - length)) {
            why = "the file would reach 2 GiB";
            return false;
        }
        if (!file) {
            try {
                if (length == 0 && !IsFileExist(dest)) CreateDirRecursive(dest);
            } catch (const std::exception& e) {
                why = e.what();
                return false;
            }
            file = std::fopen(dest.c_str(), restart ? "wb" : "ab");
            if (!file) {
                why = std::strerror(errno);
                return false;
            }
            restart = false;
        }
        if (size == 0) return true;
        // Remember where this block begins, so that a failed write can be cut
        // off and a later Continue() appends after whole blocks only.
        struct stat st {};
        int fd = ::fileno(file);
        off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
        if (std::fwrite(data, 1, size, file) != size || std::fflush(file) != 0) {
            why = std::strerror(errno);
            if (before >= 0 && ::ftruncate(fd, before) != 0) why += " (and the partial block stays)";
            return false;
        }
        length += static_cast<std::int32_t>(size);
        return true;
    }

    // Closes the file; false, with the reason, when its last bytes could not be written.
    bool Close(std::string* why = nullptr) {
        bool ok = !file || std::fclose(file) == 0;
        if (!ok && why) *why = std::strerror(errno);
        file = nullptr;
        return ok;
    }

    void Stop() {
        std::lock_guard lock(mutex);
        stopped = true;
        Close();
    }
};

HttpDownload::HttpDownload(std::string url, std::string dest, std::string key)
    : mUrl(std::move(url)),
      mKey(std::move(key)),
      mDest(Common::PathCombine(Common::GetAssetsOutterPath(true, false), dest)) {}

HttpDownload::~HttpDownload() { StopBody(); }

bool HttpDownload::IsFileExist(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::int32_t HttpDownload::GetFileSize(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return 0;
    auto size = fs::file_size(path, ec);
    if (ec) return 0;
    if (size > static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max())) return -1;
    return static_cast<std::int32_t>(size);
}

void HttpDownload::CreateDirRecursive(const std::string& path) { Common::CreateDirRecursive(path); }

void HttpDownload::StopBody() {
    mRequest.Cancel();
    // A block being written as the request is cancelled is finished first.
    if (mBody) mBody->Stop();
    mBody.reset();
}

void HttpDownload::Start() {
    StopBody();
    mCurStat = DownloadStatus::GetLength;
    mRequest = Client().Send(MakeRequest(HttpMethod::Head, mUrl),
                             [this](const HttpResponse& resp) { OnLength(resp); });
}

void HttpDownload::Continue() { SendBody(); }

void HttpDownload::SendBody() {
    StopBody();
    auto body = std::make_shared<Body>();
    body->url = mUrl;
    body->dest = mDest;
    body->limit = mLengthLimit;
    body->length = mCurLength;
    mBody = body;
    HttpRequest r = MakeRequest(HttpMethod::Get, mUrl);
    r.rangeFrom = mCurLength;
    mRequest = Client().SendConsumed(
        std::move(r), [body](const HttpResponse& head, const HttpBlock& block) { return body->Consume(head, block); },
        [this](const HttpResponse&) { OnBodyProgress(); }, [this](const HttpResponse& resp) { OnBodyDone(resp); });
}

void HttpDownload::OnLength(const HttpResponse& resp) {
    if (!resp.IsSuccess()) {
        LogFailedResponse(resp);
        mCurStat = DownloadStatus::Failed;
        Fail({});
        return;
    }
    auto header = resp.Header("content-length");
    auto length = ParseLength(header);
    if (!length) {
        mCurStat = DownloadStatus::Failed;
        Fail("Request " + mUrl + ", no usable content-length in the reply: \"" + header.value_or("") + "\"");
        return;
    }
    if (mLengthLimit && *length > *mLengthLimit) {
        mCurStat = DownloadStatus::Failed;
        Fail("Request " + mUrl + ", the file is " + std::to_string(*length) + " bytes, more than the " +
             std::to_string(*mLengthLimit) + " accepted");
        return;
    }
    mTotalLength = *length;
    mCurStat = DownloadStatus::Processing;
    std::int32_t size = GetFileSize(mDest);
    if (size == mTotalLength) {
        if (mOnProgress) mOnProgress(size, size, mKey);
        Succeed();
        return;
    }
    std::error_code ec;
    fs::remove(mDest, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        Fail("Request " + mUrl + ", cannot delete " + mDest + ": " + ec.message());
        return;
    }
    SendBody();
}

void HttpDownload::LogRestart(Body& body) {
    if (std::exchange(body.restarted, false))
        LogManager::GetInstance().LogDebug("Request " + mUrl + ", the server ignored the range; the file starts over");
}

void HttpDownload::OnBodyProgress() {
    if (!mBody) return;
    bool complete;
    {
        std::lock_guard lock(mBody->mutex);
        mCurLength = mBody->length;
        complete = mBody->complete;
        LogRestart(*mBody);
    }
    // The last block is followed by the result, not by a progress call.
    if (mOnProgress && !complete) mOnProgress(mCurLength, mTotalLength, mKey);
}

void HttpDownload::OnBodyDone(const HttpResponse& resp) {
    // The request has ended: the worker is done with the body.
    std::shared_ptr<Body> body = std::move(mBody);
    mCurLength = body->length;
    LogRestart(*body);
    std::string why;
    if (!body->failure.empty()) {
        body->Close();
        Fail(body->failure);
        return;
    }
    if (!resp.IsSuccess()) {
        LogFailedResponse(resp);
        body->Close();
        Fail({});
        return;
    }
    // An empty success body still has to restart the file when it stands for the whole file.
    if (!body->started) {
        if (!body->Begin(resp)) {
            Fail(body->failure);
            return;
        }
        mCurLength = body->length;
        LogRestart(*body);
        if (body->restart && !body->Write(nullptr, 0, why)) {
            Fail("Request " + mUrl + ", cannot write " + mDest + ": " + why);
            return;
        }
    }
    if (!body->Close(&why)) {
        Fail("Request " + mUrl + ", cannot write " + mDest + ": " + why);
        return;
    }
    Succeed();
}

void HttpDownload::LogFailedResponse(const HttpResponse& resp) {
    LogManager::GetInstance().LogError("Request " + mUrl + ", StatusCode = " + std::to_string(resp.statusCode) +
                                       ", Error = " + resp.error + ", Desc = " + resp.reason);
}

void HttpDownload::Fail(const std::string& line) {
    if (!line.empty()) LogManager::GetInstance().LogError(line);
    // Copies: the callback may destroy this object.
    auto cb = mOnResult;
    auto key = mKey;
    if (cb) cb(false, key);
}

void HttpDownload::Succeed() {
    auto cb = mOnResult;
    auto key = mKey;
    if (cb) cb(true, key);
}

}  // namespace gs
