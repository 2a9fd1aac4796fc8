#pragma once
// Fetches one file over HTTP into the writable resources directory.
//
// Start() asks for the file's length first: a file already on disk with
// exactly that length counts as done (the caller checks its content).
// Otherwise the file is fetched from its first byte, block by block, each
// block appended and flushed. After a failure, Continue() asks only for the
// bytes after the ones this object has written. Every Start() and Continue()
// ends in exactly one mOnResult call, preceded by an error line when it
// fails. The callbacks run on the main thread; the body is written on the
// HTTP worker thread as it arrives, so the transfer never waits for a frame
// (the main thread hears of the progress once a frame at most).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/http/HttpRequestHandle.h"
#include "update/DownloadStatus.h"

namespace gs {

class HttpClient;
struct HttpBlock;
struct HttpResponse;

class HttpDownload {
public:
    using OnResult = std::function<void(bool success, const std::string& key)>;
    using OnProgress = std::function<void(int cur, int total, const std::string& key)>;

    // Stores the address and the caller's tag; the target is `dest` under the
    // writable resources directory. Sends nothing.
    HttpDownload(std::string url, std::string dest, std::string key);
    // Cancels a request in flight: no callback runs afterwards.
    ~HttpDownload();
    HttpDownload(const HttpDownload&) = delete;
    HttpDownload& operator=(const HttpDownload&) = delete;

    // Asks for the length, then downloads unless the file is already complete.
    void Start();
    // Downloads the bytes from mCurLength on, appending to the target file.
    void Continue();

    // Current stage; informational.
    DownloadStatus mCurStat = DownloadStatus::None;
    // The length the server reported; 0 until known.
    std::int32_t mTotalLength = 0;
    // Bytes this object has written to the target file.
    std::int32_t mCurLength = 0;
    // Set before Start(): the result (always) and the progress (optional).
    OnResult mOnResult;
    OnProgress mOnProgress;
    // Set before Start() to refuse longer files: a length reply above it
    // fails at once, before any byte is fetched, and so does a body that
    // grows past it (the length a server states binds nothing). Unset, a
    // file may take up to 2 GiB.
    std::optional<std::int32_t> mLengthLimit;

    const std::string& Url() const { return mUrl; }
    const std::string& Key() const { return mKey; }
    const std::string& Dest() const { return mDest; }

    // Whether a file exists at `path`.
    static bool IsFileExist(const std::string& path);
    // The file's length; 0 when it does not exist, -1 when it does not fit
    // in 32 bits.
    static std::int32_t GetFileSize(const std::string& path);
    // Creates the directory that holds `path`, with its parents, if missing.
    static void CreateDirRecursive(const std::string& path);

    // The client every download shares, made on first use.
    static HttpClient& Client();

private:
    // The target file while a body request runs: written by the HTTP worker,
    // read by the main thread, under its mutex.
    struct Body;

    void SendBody();
    void OnLength(const HttpResponse& resp);
    void OnBodyProgress();
    void OnBodyDone(const HttpResponse& resp);
    // The debug line for a file started over, once.
    void LogRestart(Body& body);
    // Stops the body request in flight, if any; nothing is written afterwards.
    void StopBody();
    void Fail(const std::string& line);
    void Succeed();
    void LogFailedResponse(const HttpResponse& resp);

    std::string mUrl;
    std::string mKey;
    std::string mDest;
    HttpRequestHandle mRequest;
    std::shared_ptr<Body> mBody;
};

}  // namespace gs
