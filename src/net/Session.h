#pragma once
// Session: one TCP connection to a game server.
//
// Design note. Every socket operation and every piece of a session's own
// state runs on the session's strand of the socket threads, so no caller
// ever waits on the socket and the state needs no lock: Connect, Send,
// Close, SetupKeepAlive and the transform setters only post work to the
// strand and return (as Asio's chat example posts its writes). Posting keeps
// the callers' order, so frames reach the outgoing transform, and a new
// transform takes over, in the order they were handed over. One receive is
// outstanding from connection to close. At most one socket send is in
// flight: it owns the bytes it was given (inFlight), frames arriving
// meanwhile wait in queued and leave together when it completes, behind the
// rest of a partial send. Handlers capture shared_from_this(): a session
// lives while an operation of it is pending, so make sessions with Create.
//
// Receiving. Bytes are read straight into the free room of the receive
// buffer and the incoming transform works on them there where it can; the
// records cut out keep slices of that storage (Protocol::Cut), so a
// receive's payloads are never copied one by one.
//
// State. One value says where a connection is (State): the strand moves it,
// any thread reads it (Connected), and the scripts' Connected setter may
// mark a connected session as not connected. Keep-alive bookkeeping, the
// buffers and the transforms in use are the strand's own.
//
// Reports. Every report (connected, record, error, close) is made on a socket
// thread under the report lock and only while the owner has not closed the
// session; ColosedByClient(true) takes the same lock, so once it returns no
// report is running and none will follow. The first failure of a connection
// closes it and reports; later failures of the same connection (the aborted
// send behind a failed receive, say) stay silent, so the owner hears of the
// end of a connection exactly once.
//
// Names. A session made for a host name resolves it on its strand when it
// connects (the resolver's own thread runs the lookup; the main thread never
// waits on it) and tries the addresses in the resolver's order until one
// accepts. A failed resolution is reported as (DNS, code, message) alone:
// there was no connection, so there is no close.
//
// Back-pressure. The owner may hold records it was handed before it delivers
// them (AddUndelivered, then Delivered). With a limit set, a session whose
// owner holds that many bytes or more starts no further receive until the
// owner's deliveries bring it below again, so the server's sends back up in
// TCP instead of in our memory. While reading is held back an unanswered
// keep-alive closes nothing: the reply may be among the bytes not read.
//
// Keep-alive. The first keep-alive leaves one interval after the connection,
// and only if that interval was not busy both ways (records sent and bytes
// received); otherwise the check is put off by another interval. So the
// script's first record is the first thing on the wire, and a server that
// never speaks is still found out.
#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/EErrors.h"
#include "net/Octets.h"
#include "net/Protocol.h"
#include "net/Security.h"

namespace Authc {

struct SessionLimits {
    // Frames from the server above this many bytes are a protocol error.
    int32_t maxFrame = Protocol::DefaultMaxFrame;
    // Reading stops while the owner holds this many undelivered bytes (0: no limit).
    int64_t maxUndelivered = 0;
};

class Session : public std::enable_shared_from_this<Session> {
public:
    using Ptr = std::shared_ptr<Session>;
    using ConnectedHandler = std::function<void(const Ptr&)>;
    using ReceiveHandler = std::function<void(const Ptr&, Protocol)>;
    // The records of one receive, in order; the handler may move them out.
    using ReceiveBatchHandler = std::function<void(const Ptr&, std::vector<Protocol>&)>;
    using ExceptionHandler = std::function<void(const Ptr&, EErrors, int32_t, const std::string&)>;
    using CloseHandler = std::function<void(const Ptr&)>;
    // Diagnostics: called on the strand with the byte count of each socket
    // send as it is started.
    using SendObserver = std::function<void(int32_t requested)>;

    static constexpr int32_t BufferSize = 1024;
    // The largest block one receive asks for; receives start at BufferSize
    // and double while they fill their block.
    static constexpr int32_t MaxReceiveBlock = 16 * 1024;
    // Code of the error reported for a record stream that can never be cut
    // (negative counts, a frame above the largest accepted size, a transform
    // that failed); the socket layer's own codes are all positive.
    static constexpr int32_t ProtocolErrorCode = -2;

    using Limits = SessionLimits;

    // A session to ip:port on io's socket threads, not connected yet.
    static Ptr Create(asio::io_context& io, const asio::ip::address& ip, int32_t port, Limits limits = {});
    // A session to the host name host, resolved when it connects. Resolution
    // failure reports (this session, DNS, the resolver's code, its message)
    // and nothing more.
    static Ptr Create(asio::io_context& io, std::string host, int32_t port, Limits limits = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Keep-alive with the record protocol every escape milliseconds. Takes
    // effect only when called before the connection is established.
    void SetupKeepAlive(Protocol protocol, int32_t escape);
    // Starts connecting and returns at once; a second call does nothing.
    void Connect();
    // Queues one frame (transformed by OutSecurity in the order of the calls)
    // and makes sure a send is running. Any thread.
    void Send(const Octets& frame);
    void Send(Octets&& frame);
    // Restarts the sending of what is queued, if no send is running.
    void Send();
    // Starts one receive; the session does this itself after connecting and
    // after each receive.
    void Receive();
    // Shuts the socket down and closes it (on the strand, soon after the call).
    // Sets no flag: an owner sets ColosedByClient first.
    void Close();
    // Blocks the calling thread for milliseconds on a monotonic clock.
    static void Sleep(int32_t milliseconds);

    // The literal address given, or for a host name the address connected
    // to (the unspecified address until then).
    asio::ip::address Ip() const;
    // The host name given, or empty for a session made for a literal address.
    const std::string& Host() const { return host; }
    int32_t Port() const { return port; }

    bool ColosedByClient() const;
    // Once this returns with true, the session reports nothing any more.
    void ColosedByClient(bool value);
    bool Connected() const { return state.load() == State::Connected; }
    // Kept for the scripts: false makes a connected session count as not
    // connected (records are dropped before they reach it, the keep-alive
    // stops) without closing it; true undoes that.
    void Connected(bool value);

    int32_t keepAliveTime() const { return _keepAliveTime.load(); }
    void keepAliveTime(int32_t ms) { _keepAliveTime.store(ms); }

    // The transforms; a replacement takes over on the strand, for the frames
    // sent after the call and the bytes received after it. A null one means
    // identity.
    std::shared_ptr<Security> InSecurity() const;
    void InSecurity(std::shared_ptr<Security> security);
    std::shared_ptr<Security> OutSecurity() const;
    void OutSecurity(std::shared_ptr<Security> security);

    ConnectedHandler ConnectedDelegate() const;
    void ConnectedDelegate(ConnectedHandler h);
    ReceiveHandler ReceiveDelegate() const;
    // Records are reported either one by one or a receive's worth at once:
    // setting one of these two slots empties the other.
    void ReceiveDelegate(ReceiveHandler h);
    ReceiveBatchHandler ReceiveBatchDelegate() const;
    void ReceiveBatchDelegate(ReceiveBatchHandler h);
    ExceptionHandler ExpectionDelegate() const;
    void ExpectionDelegate(ExceptionHandler h);
    CloseHandler OnCloseDelegate() const;
    void OnCloseDelegate(CloseHandler h);

    // The owner's account of records it took from the receive handlers and
    // has not delivered yet, in bytes (Protocol::Footprint). Any thread;
    // Delivered lets a held-back session read again once below the limit.
    void AddUndelivered(int64_t bytes) { undelivered.fetch_add(bytes); }
    void Delivered(int64_t bytes);
    int64_t Undelivered() const { return undelivered.load(); }
    // True while reading is held back for the owner to catch up.
    bool ReadingHeld() const { return readingHeld.load(); }

    void SetSendObserver(SendObserver observer);
    // Socket sends started, and completed sends that took fewer bytes than asked.
    uint64_t SocketSends() const { return socketSends.load(); }
    uint64_t PartialSends() const { return partialSends.load(); }

private:
    // Where a failure happened; each has its own report order (Fail).
    enum class Failure {
        ConnectStart, ConnectCompletion, ReceiveStartDisposed, ReceiveCompletion,
        ReceiveCompletionDisposed, ServerClosed, SendStartDisposed, SendCompletion, Protocol, Resolve
    };
    enum class State : uint8_t {
        Created,     // Connect not called yet
        Connecting,  // resolving the name, or connecting
        Connected,   // receiving; frames go out
        Marked,      // connected, but a script said it is not (Connected(false))
        Closing,     // we closed the socket (keep-alive, owner): the failure that follows is that close
        Closed,      // the end is reported (or silenced); nothing more is
    };

    Session(asio::io_context& io, const asio::ip::address& ip, std::string host, int32_t port, Limits limits);

    // Moves state from one of from to to; false when it was elsewhere.
    bool Move(std::initializer_list<State> from, State to);
    void StartConnect();
    void OnResolve(const std::error_code& ec, const asio::ip::tcp::resolver::results_type& results);
    void OnConnect(const std::error_code& ec);
    void StartReceive();
    void OnReceive(const std::error_code& ec, size_t n);
    void ResumeReceive();
    // Keep-alive replies are taken out of batch; the rest is reported.
    void Deliver(std::vector<Protocol>& batch);
    // Transforms frame and queues it; script frames count as traffic for the keep-alive.
    void Write(Octets& frame, bool script);
    void StartSocketSend();
    void OnSend(const std::error_code& ec, size_t taken);
    void ArmKeepAlive();
    void OnKeepAliveTimer();
    void KeepAliveTask();
    void CloseSocket();
    void ShutSocket();
    void Fail(Failure where, int32_t code, const std::string& message);

    asio::strand<asio::io_context::executor_type> strand;
    const std::string host;
    const int32_t port;
    const Limits limits;
    std::atomic<State> state{State::Created};

    // Strand only.
    bool connectStarted = false;
    std::optional<asio::ip::tcp::resolver> resolver;
    std::optional<asio::ip::tcp::socket> client;
    std::shared_ptr<Security> inSecurity;
    std::shared_ptr<Security> outSecurity;
    Octets receiveBuffer;
    std::vector<Protocol> records;
    int32_t receiveAsk = BufferSize;
    std::atomic<bool> readingHeld{false};  // read anywhere, written here
    Octets inFlight;  // what the running socket send was given; empty when none runs
    Octets queued;    // transformed bytes waiting for the next socket send
    asio::steady_timer keepAliveTimer;
    std::shared_ptr<const Protocol> keepAlivePack;
    bool keepAliveActive = false;
    bool keepAliveRecived = true;
    // The keep-alive exchange has begun; before it, the traffic of the last interval.
    bool keepAliveStarted = false;
    bool sentSinceCheck = false;
    bool receivedSinceCheck = false;
    // Reading held back since the last keep-alive check.
    bool heldSinceCheck = false;

    // What any thread may read: the address connected to and the transforms
    // last handed over (the strand's own copies take over after them).
    mutable std::mutex valuesLock;
    asio::ip::address ip;
    std::shared_ptr<Security> _inSecurity;
    std::shared_ptr<Security> _outSecurity;

    // Guards the handler slots, _closedByClient and every report. Re-entrant:
    // a handler may call back into its session (ColosedByClient, a delegate).
    mutable std::recursive_mutex reportLock;
    bool _closedByClient = false;
    ConnectedHandler _connectedDelegate;
    ReceiveHandler _receiveDelegate;
    ReceiveBatchHandler _receiveBatchDelegate;
    ExceptionHandler _expectionDelegate;
    CloseHandler _oncloseDelegate;
    SendObserver sendObserver;

    std::atomic<int32_t> _keepAliveTime{3000};
    std::atomic<int64_t> undelivered{0};
    std::atomic<uint64_t> socketSends{0};
    std::atomic<uint64_t> partialSends{0};
};

}  // namespace Authc
