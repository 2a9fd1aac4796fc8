#include "update/HttpDownload.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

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

HttpDownload::HttpDownload(std::string url, std::string dest, std::string key)
    : mUrl(std::move(url)),
      mKey(std::move(key)),
      mDest(Common::PathCombine(Common::GetAssetsOutterPath(true, false), dest)) {}

HttpDownload::~HttpDownload() {
    mRequest.Cancel();
    CloseFile();
}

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

void HttpDownload::Start() {
    mRequest.Cancel();
    CloseFile();
    mCurStat = DownloadStatus::GetLength;
    mRequest = Client().Send(MakeRequest(HttpMethod::Head, mUrl),
                             [this](const HttpResponse& resp) { OnLength(resp); });
}

void HttpDownload::Continue() { SendBody(); }

void HttpDownload::SendBody() {
    mRequest.Cancel();
    CloseFile();
    mBodyStarted = false;
    mRestartFile = false;
    HttpRequest r = MakeRequest(HttpMethod::Get, mUrl);
    r.rangeFrom = mCurLength;
    mRequest = Client().SendStreaming(
        std::move(r), [this](const HttpResponse& head, const HttpBlock& block) { OnBlock(head, block); },
        [this](const HttpResponse& resp) { OnBodyDone(resp); });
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

bool HttpDownload::BeginBody(const HttpResponse& head) {
    mBodyStarted = true;
    if (head.statusCode == 206) {
        auto start = RangeStart(head.Header("content-range"));
        if (start && *start != mCurLength) {
            mRequest.Cancel();
            Fail("Request " + mUrl + ", asked for bytes from " + std::to_string(mCurLength) +
                 " but the server sent bytes from " + std::to_string(*start));
            return false;
        }
    } else if (mCurLength > 0) {
        // Any other success to a ranged request is the whole file from its
        // first byte: appending it would leave a file that can never be right.
        LogManager::GetInstance().LogDebug("Request " + mUrl + ", the server ignored the range; the file starts over");
        mRestartFile = true;
        mCurLength = 0;
    }
    return true;
}

void HttpDownload::OnBlock(const HttpResponse& head, const HttpBlock& block) {
    // The body of a failed answer is no part of the file; the failure is told
    // once, by the final callback.
    if (head.statusCode < 200 || head.statusCode > 299) return;
    if (!mBodyStarted && !BeginBody(head)) return;
    if (mLengthLimit && mCurLength + static_cast<std::int64_t>(block.data.size()) > *mLengthLimit) {
        mRequest.Cancel();
        CloseFile();
        Fail("Request " + mUrl + ", the file grows past the " + std::to_string(*mLengthLimit) + " bytes accepted");
        return;
    }
    std::string why;
    if (!Write(block.data.data(), block.data.size(), why)) {
        mRequest.Cancel();
        CloseFile();
        Fail("Request " + mUrl + ", cannot write " + mDest + ": " + why);
        return;
    }
    // The last block is followed by the result, not by a progress call.
    if (!block.complete && mOnProgress) mOnProgress(mCurLength, mTotalLength, mKey);
}

void HttpDownload::OnBodyDone(const HttpResponse& resp) {
    if (!resp.IsSuccess()) {
        LogFailedResponse(resp);
        CloseFile();
        Fail({});
        return;
    }
    std::string why;
    // An empty success body still has to restart the file when it stands for the whole file.
    if (!mBodyStarted && (!BeginBody(resp) || (mRestartFile && !Write(nullptr, 0, why)))) {
        if (!why.empty()) Fail("Request " + mUrl + ", cannot write " + mDest + ": " + why);
        return;
    }
    bool closed = !mFileStream || std::fclose(mFileStream) == 0;
    if (!closed) why = std::strerror(errno);
    mFileStream = nullptr;
    if (!closed) {
        Fail("Request " + mUrl + ", cannot write " + mDest + ": " + why);
        return;
    }
    Succeed();
}

bool HttpDownload::Write(const char* data, std::size_t size, std::string& why) {
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - mCurLength)) {
        why = "the file would reach 2 GiB";
        return false;
    }
    if (!mFileStream) {
        try {
            if (mCurLength == 0 && !IsFileExist(mDest)) CreateDirRecursive(mDest);
        } catch (const std::exception& e) {
            why = e.what();
            return false;
        }
        mFileStream = std::fopen(mDest.c_str(), mRestartFile ? "wb" : "ab");
        if (!mFileStream) {
            why = std::strerror(errno);
            return false;
        }
        mRestartFile = false;
    }
    if (size == 0) return true;
    // Remember where this block begins, so that a failed write can be cut off
    // and a later Continue() appends after whole blocks only.
    struct stat st {};
    int fd = ::fileno(mFileStream);
    off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    if (std::fwrite(data, 1, size, mFileStream) != size || std::fflush(mFileStream) != 0) {
        why = std::strerror(errno);
        if (before >= 0 && ::ftruncate(fd, before) != 0) why += " (and the partial block stays)";
        return false;
    }
    mCurLength += static_cast<std::int32_t>(size);
    return true;
}

void HttpDownload::CloseFile() {
    if (mFileStream) std::fclose(mFileStream);
    mFileStream = nullptr;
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
