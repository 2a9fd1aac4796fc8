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
// moves each record into the script's value instead of copying it.
//
// Lock order: a session's report lock, then the client's list lock or one
// queue lock or the registry lock; the main thread holds none of these while
// it closes a session or calls the port.
#include <atomic>
#include <cstdint>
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

        // The build settings net.threads and net.max.frame.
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
    // Stops the socket threads first, so no report runs into a half-gone manager.
    ~AuthcManager();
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
    // The per-frame step, on the main thread: disconnections, errors, then
    // (only while a session is registered) connections, received records and
    // the records to send, in that order. A record a delivery queues leaves
    // in the same Run.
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

    // Queue lengths, for tests and tools.
    size_t SendQueueSize() const { return mSendQueue.Size(); }
    size_t ReceiveQueueSize() const { return mReceiveQueue.Size(); }
    size_t ExceptionQueueSize() const { return mExceptionQueue.Size(); }
    size_t ConnectedQueueSize() const { return mConnectedNotifyQueue.Size(); }
    size_t DisconnectQueueSize() const { return mDisconnectNotifyQueue.Size(); }

private:
    template <class T>
    class LockedQueue {
    public:
        void Push(T value) {
            std::lock_guard lock(mutex);
            items.push_back(std::move(value));
        }
        // Moves every element of batch to the end, under one lock; batch is
        // left empty (into an empty queue the storage itself changes hands).
        void PushAll(std::vector<T>& batch) {
            std::lock_guard lock(mutex);
            if (items.empty()) {
                items.swap(batch);
            } else {
                items.insert(items.end(), std::make_move_iterator(batch.begin()),
                             std::make_move_iterator(batch.end()));
            }
            batch.clear();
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

    private:
        mutable std::mutex mutex;
        std::vector<T> items;
    };

    void OnSessionClosed(const Session::Ptr& session);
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
    LockedQueue<Protocol> mReceiveQueue;
    LockedQueue<AuthcException> mExceptionQueue;
    LockedQueue<Session::Ptr> mConnectedNotifyQueue;
    LockedQueue<DisconnectNotice> mDisconnectNotifyQueue;
    // Counts the clears, so a delivery that cleared the queues ends its batch.
    std::atomic<uint64_t> mClears{0};

    mutable std::mutex mRegistryLock;
    std::map<AuthcSessionType, Session::Ptr> mSessions;
};

}  // namespace Authc
