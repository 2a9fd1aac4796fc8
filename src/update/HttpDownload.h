#pragma once
// Fetches one file over HTTP into the writable resources directory.
//
// Start() asks for the file's length first: a file already on disk with
// exactly that length counts as done (the caller checks its content).
// Otherwise the file is fetched from its first byte, block by block, each
// block appended and flushed. After a failure, Continue() asks only for the
// bytes after the ones this object has written. Every Start() and Continue()
// ends in exactly one mOnResult call, preceded by an error line when it
// fails. Everything, callbacks included, happens on the main thread.
#include <cstdint>
#include <cstdio>
#include <functional>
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
    void SendBody();
    void OnLength(const HttpResponse& resp);
    void OnBlock(const HttpResponse& head, const HttpBlock& block);
    void OnBodyDone(const HttpResponse& resp);
    // Looks at the first answer to a body request; false when it failed the download.
    bool BeginBody(const HttpResponse& head);
    // Appends a block; on failure returns the reason.
    bool Write(const char* data, std::size_t size, std::string& why);
    void CloseFile();
    void Fail(const std::string& line);
    void Succeed();
    void LogFailedResponse(const HttpResponse& resp);

    std::string mUrl;
    std::string mKey;
    std::string mDest;
    std::FILE* mFileStream = nullptr;
    HttpRequestHandle mRequest;
    // Per body request: whether its first answer has been looked at.
    bool mBodyStarted = false;
    // The server sent the whole file again: the next open starts it afresh.
    bool mRestartFile = false;
};

}  // namespace gs
