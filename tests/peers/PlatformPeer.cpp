/*
 * Answers HTTP requests from a table of replies and records each request it handles. The
 * constructor registers a handler per endpoint plus a catch-all, starts the server and only then
 * fills mReplies, since the init reply contains the port. Handlers go through Serve, which shares
 * mReplies and mSeen with the test's own calls under mMutex.
 */
#include "peers/PlatformPeer.h"

#include <httplib.h>

#include <stdexcept>

namespace gs::peers {

namespace {
constexpr PlatformPeer::Endpoint kAll[] = {
    PlatformPeer::Endpoint::Init,        PlatformPeer::Endpoint::Login,    PlatformPeer::Endpoint::PriceList,
    PlatformPeer::Endpoint::PostPublish, PlatformPeer::Endpoint::PostList, PlatformPeer::Endpoint::ReplyList,
    PlatformPeer::Endpoint::ReplyPublish};
}  // namespace

const char* PlatformPeer::PathOf(Endpoint e) {
    switch (e) {
        case Endpoint::Init: return "/passport/vorn/client/profile";
        case Endpoint::Login: return "/vorn_sdk/login";
        case Endpoint::PriceList: return "/paycenter/google/buildPanel";
        case Endpoint::PostPublish: return "/feedback/post/publish";
        case Endpoint::PostList: return "/feedback/post/list";
        case Endpoint::ReplyList: return "/feedback/reply/list";
        case Endpoint::ReplyPublish: return "/feedback/reply/publishByUser";
        case Endpoint::Other: break;
    }
    return "";
}

PlatformPeer::PlatformPeer(std::chrono::milliseconds lifetime) : mServer(std::make_unique<httplib::Server>()) {
    for (Endpoint e : kAll) {
        auto handler = [this, e](const httplib::Request& req, httplib::Response& res) { Serve(e, req, res); };
        // Depends on the order of the enumerators: Init, Login and PriceList are GET, those from
        // PostPublish on are POST. A new endpoint has to be placed accordingly.
        bool post = e >= Endpoint::PostPublish;
        if (post)
            mServer->Post(PathOf(e), handler);
        else
            mServer->Get(PathOf(e), handler);
    }
    // Registered last, so it only sees what no endpoint above took.
    auto other = [this](const httplib::Request& req, httplib::Response& res) { Serve(Endpoint::Other, req, res); };
    // A known path requested with the wrong method lands here too: a GET of /feedback/post/list is
    // recorded as Other.
    mServer->Get(".*", other);
    mServer->Post(".*", other);
    mRun = std::make_unique<BoundedServer>(*mServer, lifetime, "PlatformPeer");
    // The canned replies need the port, so they come once the server is bound
    // (no client knows the port before this constructor has returned).
    std::lock_guard lock(mMutex);
    for (Endpoint e : kAll) mReplies[e] = CannedReply(e);
    mReplies[Endpoint::Other] = CannedReply(Endpoint::Other);
}

// Defaulted here because unique_ptr needs the complete httplib::Server to delete it, and the
// header only declares that type.
PlatformPeer::~PlatformPeer() = default;

void PlatformPeer::Stop() { mRun->Stop(); }

std::string PlatformPeer::Host() const { return "127.0.0.1:" + std::to_string(Port()); }

// Takes no lock, so the constructor can call it with mMutex held; for Init, mRun must already
// exist. Passing the result to SetReply restores an endpoint's default.
PlatformPeer::Reply PlatformPeer::CannedReply(Endpoint e) const {
    switch (e) {
        case Endpoint::Init:
            return Body(R"({"appGame":"g1","appChannel":"c1","passporturl":")" + Host() +
                        R"(","loginURI":"/vorn_sdk/login","notifyurl":")" + Host() +
                        R"(","isNeedDownload":"false"})");
        case Endpoint::Login:
            return Body(R"({"code":0,"data":{"passport":"pp1","token":"tk1","regions":[)"
                        R"({"name":"r1","subgames":[{"subgame":7,"ip":"127.0.0.1:29000"}]}]}})");
        case Endpoint::PriceList:
            // The second product has no hot member and note is null, so a client meets both cases
            // without a scripted reply.
            return Body(R"({"products":[{"id":"gem60","price":0.99,"hot":true},{"id":"gem300","price":4.99}],)"
                        R"("currency":"USD","note":null})");
        case Endpoint::PostPublish:
        case Endpoint::ReplyPublish: return Body(R"({"code":0,"message":"ok"})");
        case Endpoint::PostList: return Body(R"({"code":0,"list":[{"id":"42","subject":"lost gems"}]})");
        case Endpoint::ReplyList: return Body(R"({"code":0,"replies":[{"content":"refunded"}]})");
        case Endpoint::Other: return {404, "not found", {}};
    }
    return {};
}

void PlatformPeer::SetReply(Endpoint e, Reply reply) {
    std::lock_guard lock(mMutex);
    mReplies[e] = std::move(reply);
}

// The request is recorded before any delay, so a test can see it while the reply is pending. The
// reply is copied under the lock but the wait happens outside it: other requests go on, and a
// SetReply meanwhile affects only later ones.
void PlatformPeer::Serve(Endpoint e, const httplib::Request& req, httplib::Response& res) {
    Reply reply;
    {
        std::lock_guard lock(mMutex);
        mSeen.push_back({e, req.method, req.target, req.get_header_value("Content-Type"), req.body});
        reply = mReplies[e];
    }
    if (reply.delay.count() > 0 && !mRun->SleepUnlessStopped(reply.delay)) return;
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
}

std::vector<PlatformPeer::Seen> PlatformPeer::Requests() const {
    // Hands out a copy, as handlers may append to mSeen once the lock is released.
    std::lock_guard lock(mMutex);
    return mSeen;
}

std::vector<PlatformPeer::Seen> PlatformPeer::Requests(Endpoint e) const {
    std::lock_guard lock(mMutex);
    std::vector<Seen> out;
    for (const auto& s : mSeen)
        if (s.endpoint == e) out.push_back(s);
    return out;
}

}  // namespace gs::peers
