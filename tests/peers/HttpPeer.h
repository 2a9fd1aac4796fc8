#pragma once
// HttpPeer: a loopback HTTP server for tests, benchmarks and the demo's update
// server, with scripted faults.
//
// It serves the files of one directory to GET and HEAD, honouring a single
// "Range: bytes=N-[M]" with 206 and Content-Range (416 past the end), and
// echoes POST /echo (body back, the request's Content-Type in
// X-Echo-Content-Type). One fault at a time can be set; it applies to the
// next `count` matching requests (or all) and then clears itself.
//
// It binds 127.0.0.1 on an ephemeral port, stops by itself after `lifetime`
// and on destruction; stalls and drips end early when it stops. Every call
// is thread-safe.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "peers/BoundedServer.h"

namespace httplib {
class Server;
}

namespace gs::peers {

class HttpPeer {
public:
    enum class Fault {
        None,
        IgnoreRange,        // 200 and the whole file, even to a ranged request
        NoContentLength,    // the body chunked, so no Content-Length
        CloseAfter,         // full Content-Length, `bytes` of body, then the connection closes
        StallAfterHeaders,  // headers, then silence for `delay`, then the connection closes (HEAD: silence first)
        Status,             // `status` with a short text body
        SlowDrip,           // the body `bytes` at a time, `delay` apart
        WrongContentLength, // Content-Length `bytes` whatever the body's length; at most that much body, then close
    };

    struct FaultSpec {
        Fault kind = Fault::None;
        int status = 500;
        std::size_t bytes = 0;
        std::chrono::milliseconds delay{0};
        // Requests it applies to before clearing itself; -1: until replaced.
        int count = -1;
        // Only requests of this method ("GET", "HEAD"); empty: any.
        std::string method;
        // Only requests whose path starts with this ("/packs/"); empty: any.
        std::string pathPrefix;

        FaultSpec& Times(int n) { count = n; return *this; }
        FaultSpec& OnlyFor(std::string m) { method = std::move(m); return *this; }
        FaultSpec& OnlyUnder(std::string prefix) { pathPrefix = std::move(prefix); return *this; }
    };

    static FaultSpec IgnoreRange() { return Make(Fault::IgnoreRange); }
    static FaultSpec NoContentLength() { return Make(Fault::NoContentLength); }
    static FaultSpec CloseAfter(std::size_t bytes) { auto f = Make(Fault::CloseAfter); f.bytes = bytes; return f; }
    static FaultSpec StallAfterHeaders(std::chrono::milliseconds d) { auto f = Make(Fault::StallAfterHeaders); f.delay = d; return f; }
    static FaultSpec Status(int status) { auto f = Make(Fault::Status); f.status = status; return f; }
    static FaultSpec WrongContentLength(std::size_t declared) {
        auto f = Make(Fault::WrongContentLength);
        f.bytes = declared;
        return f;
    }
    static FaultSpec SlowDrip(std::size_t bytes, std::chrono::milliseconds d) {
        auto f = Make(Fault::SlowDrip);
        f.bytes = bytes;
        f.delay = d;
        return f;
    }

    struct Seen {
        std::string method;
        std::string path;
        // Header names in lower case.
        std::map<std::string, std::string> headers;
        std::string body;
        std::string Range() const;
    };

    explicit HttpPeer(std::filesystem::path root,
                      std::chrono::milliseconds lifetime = std::chrono::seconds(120));
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    int Port() const { return mRun->Port(); }
    // "http://127.0.0.1:<port>/" + path (without a leading "/").
    std::string Url(std::string_view path) const;

    void SetFault(FaultSpec fault);
    void ClearFault() { SetFault({}); }

    // Every request received so far, in order of arrival.
    std::vector<Seen> Requests() const;
    std::vector<Seen> Requests(std::string_view method) const;
    void ClearRequests();

    // Stops serving; idempotent.
    void Stop();

private:
    static FaultSpec Make(Fault kind) {
        FaultSpec f;
        f.kind = kind;
        return f;
    }
    FaultSpec TakeFault(const std::string& method, const std::string& path);
    bool SleepUnlessStopped(std::chrono::milliseconds d);

    std::filesystem::path mRoot;
    std::unique_ptr<httplib::Server> mServer;
    mutable std::mutex mMutex;
    FaultSpec mFault;
    std::vector<Seen> mSeen;
    // Last: destroyed first, it stops and joins the server threads while
    // everything their handlers use, mRun itself included, still stands.
    std::unique_ptr<BoundedServer> mRun;
};

}  // namespace gs::peers
