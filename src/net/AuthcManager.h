#pragma once
// AuthcManager: the process-wide network manager the scripts use.
//
// Design note. It keeps at most one session per kind and moves everything the
// sessions report from the socket threads to the main thread through five
// queues, each with its own lock; Run, once per frame, hands connections,
// disconnections, errors and received records to the script port and sends
// the records the scripts queued. Run takes each queue's contents out under
// its lock and delivers them with no lock held, so a socket thread never
// waits on a script, and a script may call Connect, Send or Close from inside
// a delivery. When a delivery clears the queues (Connect or Close), the rest
// of the batch being delivered is dropped as the clear says; what arrives
// after the clear is delivered normally.
//
// Received records travel in batches: a session hands over the records of
// one receive at once, they enter the receive queue under one lock, and Run
// lends each record to the port where it lies (DispatchFromBatch): the script
// port hands it to Lua without a copy, the batch kept alive by one Lua value
// for all its records, and what the calls share (the message handler, that
// value) is made ready once per Run (BeginRecords, EndRecords). Run
// delivers records for at most the frame budget (at least one a frame) and
// keeps the rest, in order, for the next frames; each session's undelivered
// records are bounded (Options::receiveLimit), the session reading no more
// until Run has caught up. A session's disconnection and error wait until
// the records it received before them have been delivered, so a server's
// last words reach the scripts before the news that it is gone.
//
// Exit: Shutdown stops the socket threads and the resolver's before the
// process tears its statics down; the manager itself is never destroyed.
//
// Lock order: a session's report lock, then the client's list lock or one
// queue lock or the registry lock; the main thread holds none of these while
// it closes a session or calls the port.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "net/AuthcClient.h"
#include "net/AuthcException.h"
#include "net/AuthcSessionType.h"
#include "net/DisconnectNotice.h"
#include "net/Octets.h"
#include "net/Protocol.h"
#include "net/ProtocolPackage.h"
#include "net/ProtocolScriptPort.h"
#include "net/Security.h"
#include "net/Session.h"
#include "net/SocketThreads.h"
#include "shell/Singleton.h"

namespace Authc {

class AuthcManager : public gs::Singleton<AuthcManager> {
public:
    struct Options {
        int32_t threads = SocketThreads::DefaultCount;
        int32_t maxFrame = Protocol::DefaultMaxFrame;
        // Interval of the keep-alive every session gets, in milliseconds.
        int32_t keepAliveTime = 10000;
        // Footprint of the records one session may have waiting for Run.
        int64_t receiveLimit = int64_t{64} << 20;
        // How long Run may spend delivering records in one frame.
        std::chrono::microseconds runBudget{8000};

        // The build settings net.threads, net.max.frame, net.receive.limit
        // and net.run.budget (milliseconds).
        static Options FromBuildSettings();
    };
    using PortFactory = std::function<std::unique_ptr<ProtocolScriptPort>()>;

    static constexpr std::string_view OfflineFailType = "Str_player_offline_error";
    static constexpr std::string_view InterruptMessage = "network connection interrupt";

    // The singleton's form: the port made by the installed factory and the
    // build settings. Without a factory nothing reaches the scripts, which
    // one error line says.
    AuthcManager();
    // A manager delivering to port (null: deliveries are dropped).
    AuthcManager(std::unique_ptr<ProtocolScriptPort> port, Options options);
    // Shutdown, so no report runs into a half-gone manager.
    ~AuthcManager();
    // Closes every session silently, stops the socket threads and the
    // resolver's thread and joins them (waiting for a name lookup in flight
    // to return). Afterwards Connect does nothing. Main thread; idempotent.
    void Shutdown();
    AuthcManager(const AuthcManager&) = delete;
    AuthcManager& operator=(const AuthcManager&) = delete;

    // The maker of the port of the singleton; the script surface installs
    // one that delivers to "LuaProtocolManager".
    static void SetScriptPortFactory(PortFactory factory);

    // Connects a session of kind ast to addr:port unless that kind already has
    // one; clears every queue first. Every session gets the keep-alive,
    // whatever keepAlive says. Never waits: a host name is resolved on the
    // socket threads, and one that cannot be resolved frees the kind again
    // and queues its error (a host text that is no name does so at once).
    void Connect(AuthcSessionType ast, const std::string& addr, int32_t port, bool keepAlive);
    // Queues protocol for the next Run, or drops it when ast has no session.
    void Send(AuthcSessionType ast, Protocol protocol);
    // Closes every session silently, empties the registry and the queues.
    void Close();
    // Empties the five queues.
    void ClearMessageQueue();
    // The per-frame step, on the main thread: disconnections and errors
    // (each once its session's earlier records are delivered), connections
    // (while a session is registered), received records (within the frame
    // budget), the records to send (while a session is registered), in that
    // order. A record a delivery queues leaves in the same Run.
    void Run();

    // Hands one record to the port.
    void DispatchProtocol(const Protocol& pro);
    // Hands one error to the port.
    void ExceptionProcess(const AuthcException& e);

    // All UTF-8 bytes of text.
    static Octets StringToOctets(std::string_view text);
    // The valid bytes of data as UTF-8 (invalid sequences become U+FFFD).
    static std::string OctetsToString(const Octets& data);

    // Replace the outgoing or incoming transform of session (null: identity).
    void SetOutSecurity(const Session::Ptr& session, std::shared_ptr<Security> security);
    void SetInSecurity(const Session::Ptr& session, std::shared_ptr<Security> security);

    // The session registered for ast, or null; how scripts reach a session
    // to install its transforms.
    Session::Ptr GetSession(AuthcSessionType ast) const;

    AuthcClient& Client() { return *mAuthcClient; }
    ProtocolScriptPort* Port() { return mPort.get(); }

    // Queue lengths, records and reports not yet delivered; main thread.
    size_t SendQueueSize() const { return mSendQueue.Size(); }
    size_t ReceiveQueueSize() const;
    size_t ExceptionQueueSize() const { return mExceptionQueue.Size() + mHeldExceptions.size(); }
    size_t ConnectedQueueSize() const { return mConnectedNotifyQueue.Size(); }
    size_t DisconnectQueueSize() const { return mDisconnectNotifyQueue.Size() + mHeldDisconnects.size(); }

private:
    // The records of one receive of a session, and how far Run has got.
    // They are delivered in place: the port may lend them out for as long as
    // it keeps batch, which owns records.
    struct Received {
        Session::Ptr session;
        std::shared_ptr<std::vector<Protocol>> records;
        std::shared_ptr<void> batch;
        int64_t slack = 0;    // the footprint of records' spare room
        size_t next = 0;      // the records before it are delivered
        int64_t credit = 0;   // their footprint, not yet given back to the session
    };
    // A report of a session (null for a host text refused at once).
    template <class T>
    struct Reported {
        Session::Ptr from;
        T value;
    };

    template <class T>
    class LockedQueue {
    public:
        void Push(T value) {
            std::lock_guard lock(mutex);
            items.push_back(std::move(value));
        }
        std::vector<T> TakeAll() {
            std::lock_guard lock(mutex);
            std::vector<T> out;
            out.swap(items);
            return out;
        }
        void Clear() { TakeAll(); }
        size_t Size() const {
            std::lock_guard lock(mutex);
            return items.size();
        }
        template <class F>
        void ForEach(F&& f) const {
            std::lock_guard lock(mutex);
            for (const auto& item : items) f(item);
        }

    private:
        mutable std::mutex mutex;
        std::vector<T> items;
    };

    void OnSessionClosed(const Session::Ptr& session);
    // Steps 1 and 2 of Run: what queue and held hold, oldest first; a report
    // whose session still has records to deliver is held for a later Run.
    template <class T, class F>
    void DeliverReady(LockedQueue<Reported<T>>& queue, std::vector<Reported<T>>& held, F&& each);
    void DeliverRecords();
    // Gives the session back the footprint of the records of b that were
    // delivered, or with all, of every record of b and its spare room.
    static void Credit(Received& b, bool all = false);
    // Removes the registry entry holding session, if any.
    void Unregister(const Session::Ptr& session);
    bool RegistryEmpty() const;
    std::vector<AuthcSessionType> KindsOf(const Session::Ptr& session) const;

    // Declared first so it goes last: the sessions' sockets live on its loop.
    std::unique_ptr<SocketThreads> mThreads;
    const Options mOptions;
    std::unique_ptr<ProtocolScriptPort> mPort;
    std::unique_ptr<AuthcClient> mAuthcClient;

    LockedQueue<ProtocolPackage> mSendQueue;
    LockedQueue<Received> mReceiveQueue;
    LockedQueue<Reported<AuthcException>> mExceptionQueue;
    LockedQueue<Session::Ptr> mConnectedNotifyQueue;
    LockedQueue<Reported<DisconnectNotice>> mDisconnectNotifyQueue;
    // Counts the clears, so a delivery that cleared the queues ends its batch.
    std::atomic<uint64_t> mClears{0};
    // Main thread only: records taken from the receive queue and not yet
    // delivered, and reports waiting for their session's records.
    std::deque<Received> mReceiving;
    bool mDelivering = false;
    std::vector<Reported<DisconnectNotice>> mHeldDisconnects;
    std::vector<Reported<AuthcException>> mHeldExceptions;
    bool mShutDown = false;

    mutable std::mutex mRegistryLock;
    std::map<AuthcSessionType, Session::Ptr> mSessions;
};

}  // namespace Authc
