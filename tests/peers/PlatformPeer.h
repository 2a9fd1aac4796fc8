#pragma once
// PlatformPeer: a loopback HTTP server playing the publisher's platform for
// tests and the demo: the init service, the login service, the price list and
// the four customer-service paths, each with a canned reply that a test may
// replace by a scripted one (a status, a body that is not JSON, a JSON list,
// a reply missing members, a reply that comes too late).
//
// The canned init reply points the client back at this peer for the login,
// price list and customer-service requests. Every request is recorded, with
// its raw target (path and query exactly as sent), so tests can check URLs
// and bodies byte for byte.
//
// It binds 127.0.0.1 on an ephemeral port, stops by itself after `lifetime`
// and on destruction; a slow reply ends early when it stops. Thread-safe.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "peers/BoundedServer.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace gs::peers {

class PlatformPeer {
public:
    // Other: any path the platform does not serve (recorded, answered 404).
    enum class Endpoint { Init, Login, PriceList, PostPublish, PostList, ReplyList, ReplyPublish, Other };

    struct Reply {
        int status = 200;
        std::string body;
        // Silence before the reply is sent.
        std::chrono::milliseconds delay{0};
    };

    struct Seen {
        Endpoint endpoint;
        std::string method;
        // Path and query as they came on the request line.
        std::string target;
        std::string contentType;
        std::string body;
    };

    explicit PlatformPeer(std::chrono::milliseconds lifetime = std::chrono::seconds(60));
    ~PlatformPeer();
    PlatformPeer(const PlatformPeer&) = delete;
    PlatformPeer& operator=(const PlatformPeer&) = delete;

    int Port() const { return mRun->Port(); }
    // "127.0.0.1:<port>", the form the platform gives its hosts in.
    std::string Host() const;
    static const char* PathOf(Endpoint e);

    // The canned reply of each endpoint.
    Reply CannedReply(Endpoint e) const;
    // Replaces the reply of e until it is replaced again.
    void SetReply(Endpoint e, Reply reply);
    static Reply Status(int status) { return {status, "scripted status", {}}; }
    static Reply Body(std::string body) { return {200, std::move(body), {}}; }
    static Reply Slow(std::chrono::milliseconds delay, std::string body) { return {200, std::move(body), delay}; }

    std::vector<Seen> Requests() const;
    std::vector<Seen> Requests(Endpoint e) const;

    // Stops serving; idempotent.
    void Stop();

private:
    void Serve(Endpoint e, const httplib::Request& req, httplib::Response& res);

    std::unique_ptr<httplib::Server> mServer;
    mutable std::mutex mMutex;
    std::map<Endpoint, Reply> mReplies;
    std::vector<Seen> mSeen;
    // Last: destroyed first, it stops and joins the server threads while
    // everything their handlers use, mRun itself included, still stands.
    std::unique_ptr<BoundedServer> mRun;
};

}  // namespace gs::peers
