#pragma once
// AuthcClient: resolves server addresses, makes sessions, keeps the list of
// live sessions, frames outgoing records, and funnels the reports of all its
// sessions into four handlers of its own.
//
// Its operations run on the caller's thread; its forwarders run on the
// reporting session's socket thread. The session list is guarded because a
// session's close forwarder takes the session off the list from a socket
// thread. No lock of the client is held while a handler runs or while a
// session is closed, so a handler may call back into the client.
#include <asio/io_context.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/Protocol.h"
#include "net/Session.h"

namespace Authc {

class AuthcClient {
public:
    using ConnectedHandler = Session::ConnectedHandler;
    using ReceiveHandler = Session::ReceiveHandler;
    using ReceiveBatchHandler = Session::ReceiveBatchHandler;
    // For DNS errors the session is null when the host text was refused at
    // once, or the session whose name did not resolve, which has then left
    // the list and reports nothing more.
    using ExceptionHandler = Session::ExceptionHandler;
    using CloseHandler = Session::CloseHandler;

    // Code of the DNS error for a host text that is not a valid name.
    static constexpr int32_t ArgumentErrorCode = -1;
    static constexpr size_t MaxHostLength = 253;

    // Sessions made by this client run on io, with limits.
    explicit AuthcClient(asio::io_context& io, Session::Limits limits = {});
    // Closes every session silently.
    ~AuthcClient();
    AuthcClient(const AuthcClient&) = delete;
    AuthcClient& operator=(const AuthcClient&) = delete;

    // A new, unconnected session to hostIp, on the list, or null. A literal
    // IPv4 or IPv6 address is taken as it is, without resolver traffic. A
    // name is resolved asynchronously once the session connects, and its
    // failure reports (session, DNS, the resolver's code, message) later.
    // What fails without asking a resolver fails at once, reported before
    // this returns null: a host text that is empty, too long or not a name
    // (null, DNS, -1, message), and a name under the reserved domain
    // "invalid" (null, DNS, the resolver's code for an unknown host, message).
    Session::Ptr CreateSession(const std::string& hostIp, int32_t hostPort);
    // Takes session off the list and closes it; it reports nothing afterwards.
    void Close(const Session::Ptr& session);
    // Closes every session on the list, in order, silently; empties the list.
    void CloseAll();
    // Frames record and queues it on session, or drops it silently when the
    // session is absent or not connected.
    void Send(const Session::Ptr& session, const Protocol& record);

    // A snapshot of the live sessions, in creation order.
    std::vector<Session::Ptr> Sessions() const;
    // The event loop the sessions run on.
    asio::io_context& Context() { return io; }

    ConnectedHandler OnConnectedDelegate() const;
    void OnConnectedDelegate(ConnectedHandler h);
    ReceiveHandler ReceiveDelegate() const;
    // Records one by one, or a receive's worth at once: setting one of these
    // two slots empties the other.
    void ReceiveDelegate(ReceiveHandler h);
    ReceiveBatchHandler ReceiveBatchDelegate() const;
    void ReceiveBatchDelegate(ReceiveBatchHandler h);
    ExceptionHandler ExceptionDelegate() const;
    void ExceptionDelegate(ExceptionHandler h);
    CloseHandler OnCloseDelegate() const;
    void OnCloseDelegate(CloseHandler h);

private:
    // What the forwarders need of the client; it outlives the client itself
    // for sessions still reporting from a socket thread while it goes away.
    struct Shared {
        mutable std::mutex lock;
        ConnectedHandler connected;
        ReceiveHandler receive;
        ReceiveBatchHandler receiveBatch;
        ExceptionHandler exception;
        CloseHandler close;
        std::vector<Session::Ptr> sessions;
    };

    void Report(const Session::Ptr& session, EErrors kind, int32_t code, const std::string& message);

    asio::io_context& io;
    const Session::Limits limits;
    std::shared_ptr<Shared> shared;
};

}  // namespace Authc
