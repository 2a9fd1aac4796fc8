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
        bool post = e >= Endpoint::PostPublish;
        if (post)
            mServer->Post(PathOf(e), handler);
        else
            mServer->Get(PathOf(e), handler);
    }
    // Registered last, so it only sees what no endpoint above took.
    auto other = [this](const httplib::Request& req, httplib::Response& res) { Serve(Endpoint::Other, req, res); };
    mServer->Get(".*", other);
    mServer->Post(".*", other);
    mServer->set_keep_alive_timeout(1);
    mPort = mServer->bind_to_any_port("127.0.0.1");
    if (mPort <= 0) throw std::runtime_error("PlatformPeer: cannot bind 127.0.0.1");
    for (Endpoint e : kAll) mReplies[e] = CannedReply(e);
    mReplies[Endpoint::Other] = CannedReply(Endpoint::Other);
    mListener = std::thread([this] { mServer->listen_after_bind(); });
    mWatchdog = std::thread([this, lifetime] {
        std::unique_lock lock(mMutex);
        mStopCv.wait_for(lock, lifetime, [this] { return mStopped.load(); });
        lock.unlock();
        Stop();
    });
}

PlatformPeer::~PlatformPeer() {
    Stop();
    if (mWatchdog.joinable()) mWatchdog.join();
    if (mListener.joinable()) mListener.join();
}

void PlatformPeer::Stop() {
    {
        std::lock_guard lock(mMutex);
        mStopped.store(true);
    }
    mStopCv.notify_all();
    mServer->stop();
}

std::string PlatformPeer::Host() const { return "127.0.0.1:" + std::to_string(mPort); }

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

void PlatformPeer::Serve(Endpoint e, const httplib::Request& req, httplib::Response& res) {
    Reply reply;
    {
        std::lock_guard lock(mMutex);
        mSeen.push_back({e, req.method, req.target, req.get_header_value("Content-Type"), req.body});
        reply = mReplies[e];
    }
    if (reply.delay.count() > 0) {
        std::unique_lock lock(mMutex);
        if (mStopCv.wait_for(lock, reply.delay, [this] { return mStopped.load(); })) return;
    }
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
}

std::vector<PlatformPeer::Seen> PlatformPeer::Requests() const {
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
