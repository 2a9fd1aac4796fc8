#include "net/Session.h"

#include <algorithm>
#include <asio/bind_executor.hpp>
#include <asio/connect.hpp>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <chrono>
#include <exception>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "net/NullSecurity.h"

namespace Authc {

namespace {

// Continue with the object the transform returned, which is o itself for
// every transform we have; one that refills another object is copied back.
void Transform(Security& security, Octets& o) {
    Octets& r = security.Update(o);
    if (&r != &o) o = r;
}

}  // namespace

Session::Ptr Session::Create(asio::io_context& io, const asio::ip::address& ip, int32_t port, Limits limits) {
    return Ptr(new Session(io, ip, std::string(), port, limits));
}

Session::Ptr Session::Create(asio::io_context& io, std::string host, int32_t port, Limits limits) {
    return Ptr(new Session(io, asio::ip::address(), std::move(host), port, limits));
}

Session::Session(asio::io_context& io, const asio::ip::address& address, std::string name, int32_t p, Limits l)
    : strand(asio::make_strand(io)),
      host(std::move(name)),
      port(p),
      limits(l),
      ip(address),
      keepAliveTimer(strand),
      _outSecurity(std::make_shared<NullSecurity>()),
      _inSecurity(std::make_shared<NullSecurity>()) {}

Session::~Session() = default;

void Session::SetupKeepAlive(Protocol protocol, int32_t escape) {
    {
        std::lock_guard lock(keepAliveLock);
        keepAlivePack = std::make_shared<const Protocol>(std::move(protocol));
    }
    keepAliveRecived.store(true);
    keepAliveActive.store(true);
    _keepAliveTime.store(escape);
}

void Session::Connect() {
    State expected = State::Created;
    if (!state.compare_exchange_strong(expected, State::Connecting)) return;
    asio::post(strand, [self = shared_from_this()] { self->StartConnect(); });
}

void Session::StartConnect() {
    if (port < 0 || port > 65535) {
        const std::error_code ec = asio::error::invalid_argument;
        Fail(Failure::ConnectStart, ec.value(), ec.message() + ": port " + std::to_string(port));
        return;
    }
    if (closing) {
        const std::error_code ec = asio::error::operation_aborted;
        Fail(Failure::ConnectStart, ec.value(), ec.message());
        return;
    }
    if (!host.empty()) {
        resolver.emplace(strand);
        resolver->async_resolve(host, std::to_string(port), asio::ip::tcp::resolver::numeric_service,
                                asio::bind_executor(strand, [self = shared_from_this()](const std::error_code& e,
                                                                                      auto results) {
                                    self->OnResolve(e, results);
                                }));
        return;
    }
    const asio::ip::tcp::endpoint endpoint(Ip(), static_cast<uint16_t>(port));
    client.emplace(strand);
    std::error_code ec;
    client->open(endpoint.protocol(), ec);
    if (ec) {
        Fail(Failure::ConnectStart, ec.value(), ec.message());
        return;
    }
    // A receive time-out would only matter to blocking receives; ours are
    // asynchronous, and a silent server is caught by the keep-alive instead.
    client->async_connect(endpoint, asio::bind_executor(strand, [self = shared_from_this()](const std::error_code& e) {
                              self->OnConnect(e);
                          }));
}

void Session::OnResolve(const std::error_code& ec, const asio::ip::tcp::resolver::results_type& results) {
    resolver.reset();
    if (closing) {
        // Closed while resolving: the end of a connection attempt, as if the
        // connect itself had been aborted.
        const std::error_code aborted = asio::error::operation_aborted;
        Fail(Failure::ConnectCompletion, aborted.value(), aborted.message());
        return;
    }
    if (ec || results.empty()) {
        const std::error_code e = ec ? ec : std::error_code(asio::error::host_not_found);
        Fail(Failure::Resolve, e.value(), e.message() + ": " + host);
        return;
    }
    client.emplace(strand);
    asio::async_connect(*client, results,
                        asio::bind_executor(strand, [self = shared_from_this()](const std::error_code& e,
                                                                              const asio::ip::tcp::endpoint& to) {
                            if (!e) {
                                std::lock_guard lock(self->ipLock);
                                self->ip = to.address();
                            }
                            self->OnConnect(e);
                        }));
}

void Session::OnConnect(const std::error_code& ec) {
    if (ec) {
        Fail(Failure::ConnectCompletion, ec.value(), ec.message());
        return;
    }
    _connected.store(true);
    state.store(State::Connected);
    {
        std::lock_guard lock(reportLock);
        if (!_closedByClient.load() && _connectedDelegate) _connectedDelegate(shared_from_this());
    }
    StartReceive();
    ArmKeepAlive();
}

void Session::Receive() {
    asio::post(strand, [self = shared_from_this()] { self->StartReceive(); });
}

void Session::StartReceive() {
    if (!client || !client->is_open()) {
        Fail(Failure::ReceiveStartDisposed, 0, "receive: socket already closed");
        return;
    }
    receiveAsk = inBuffer.Capacity();
    client->async_read_some(asio::buffer(inBuffer.Buffer(), static_cast<size_t>(receiveAsk)),
                            asio::bind_executor(strand, [self = shared_from_this()](const std::error_code& ec,
                                                                                  size_t n) { self->OnReceive(ec, n); }));
}

void Session::OnReceive(const std::error_code& ec, size_t n) {
    // After our own close (the keep-alive's, or the owner's) the pending
    // receive may end as an end of stream, since shutdown comes before close:
    // that is still our close, not the server's.
    if (closing && (ec || n == 0)) {
        Fail(Failure::ReceiveCompletionDisposed, 0, "receive: socket already closed");
        return;
    }
    if (ec == asio::error::eof || (!ec && n == 0)) {
        Fail(Failure::ServerClosed, 0, "socket closed by server");
        return;
    }
    if (ec == asio::error::operation_aborted || ec == asio::error::bad_descriptor) {
        Fail(Failure::ReceiveCompletionDisposed, 0, "receive: socket already closed");
        return;
    }
    if (ec) {
        Fail(Failure::ReceiveCompletion, ec.value(), ec.message());
        return;
    }
    receivedSinceCheck = true;

    const bool filled = static_cast<int32_t>(n) == receiveAsk;
    std::optional<std::string> bad;
    try {
        inBuffer.Length(static_cast<int32_t>(n));
        Transform(*InSecurity(), inBuffer);
        // Octets grows to the exact length; a receive buffer that grows by
        // doubling copies each byte a bounded number of times instead.
        const int32_t need = receiveBuffer.Length() + inBuffer.Length();
        if (receiveBuffer.Capacity() < need) receiveBuffer.Resize(std::max(need, receiveBuffer.Capacity() * 2));
        receiveBuffer.Insert(inBuffer.Buffer(), inBuffer.Length());
        inBuffer.Length(0);
        bad = Protocol::Cut(receiveBuffer, records, limits.maxFrame);
    } catch (const std::exception& e) {
        bad = std::string("incoming transform failed: ") + e.what();
    }
    // A receive that filled the buffer suggests more is waiting: read in
    // larger blocks (bounded) so that a busy stream costs fewer receives.
    if (filled && inBuffer.Capacity() < MaxReceiveBlock)
        inBuffer.Resize(std::min(inBuffer.Capacity() * 2, MaxReceiveBlock));
    Deliver(records);
    records.clear();
    if (bad) {
        Fail(Failure::Protocol, ProtocolErrorCode, "protocol error: " + *bad);
        return;
    }
    if (limits.maxUndelivered > 0 && undelivered.load() >= limits.maxUndelivered) {
        // Delivered posts ResumeReceive once the owner is below the limit.
        readingHeld.store(true);
        heldSinceCheck = true;
        return;
    }
    StartReceive();
}

void Session::Delivered(int64_t bytes) {
    const int64_t before = undelivered.fetch_sub(bytes);
    if (limits.maxUndelivered > 0 && before >= limits.maxUndelivered && before - bytes < limits.maxUndelivered)
        asio::post(strand, [self = shared_from_this()] { self->ResumeReceive(); });
}

void Session::ResumeReceive() {
    // Held back, and not closed meanwhile (a close of a held-back session
    // reports for the receive that was not running).
    if (!readingHeld.load() || closing) return;
    readingHeld.store(false);
    StartReceive();
}

void Session::Deliver(std::vector<Protocol>& batch) {
    if (batch.empty()) return;
    if (keepAliveActive.load()) {
        std::shared_ptr<const Protocol> pack;
        {
            std::lock_guard lock(keepAliveLock);
            pack = keepAlivePack;
        }
        if (pack) {
            const auto replies = std::remove_if(batch.begin(), batch.end(),
                                                [&](const Protocol& r) { return r.Type() == pack->Type(); });
            if (replies != batch.end()) {
                keepAliveRecived.store(true);
                batch.erase(replies, batch.end());
            }
        }
    }
    if (batch.empty()) return;
    std::lock_guard lock(reportLock);
    if (_closedByClient.load()) return;
    if (_receiveBatchDelegate) {
        _receiveBatchDelegate(shared_from_this(), batch);
    } else if (_receiveDelegate) {
        const Ptr self = shared_from_this();
        for (auto& record : batch) _receiveDelegate(self, std::move(record));
    }
}

void Session::Send(const Octets& frame) {
    sentSinceCheck.store(true);
    Queue(frame);
}

void Session::Queue(const Octets& frame) {
    std::lock_guard lock(sendLock);
    outBuffer.Insert(frame.Buffer(), frame.Length());
    Transform(*_outSecurity, outBuffer);
    sendBuffer.Insert(outBuffer.Buffer(), outBuffer.Length());
    outBuffer.Length(0);
    SendLocked();
}

void Session::Send() {
    std::lock_guard lock(sendLock);
    SendLocked();
}

void Session::SendLocked() {
    if (sendBuffer.Pos() != 0 || sendBuffer.Length() == 0) return;
    sendBuffer.Pos(sendBuffer.Length());
    asio::post(strand, [self = shared_from_this(), view = Octets::Share(sendBuffer)]() mutable {
        self->StartSocketSend(std::move(view));
    });
}

void Session::StartSocketSend(Octets view) {
    if (!client || !client->is_open()) {
        Fail(Failure::SendStartDisposed, 0, "send: socket already closed");
        return;
    }
    const int32_t requested = view.Length();
    socketSends.fetch_add(1);
    {
        std::lock_guard lock(reportLock);
        if (sendObserver) sendObserver(requested);
    }
    const asio::const_buffer bytes(view.Buffer(), static_cast<size_t>(requested));
    // The handler keeps the share of the storage alive until the socket is
    // done with it (moved, never copied: a copy of an Octets copies its bytes).
    client->async_write_some(bytes, asio::bind_executor(strand, [self = shared_from_this(), view = std::move(view),
                                                                 requested](const std::error_code& ec, size_t taken) {
                                 self->OnSend(ec, taken, requested);
                             }));
}

void Session::OnSend(const std::error_code& ec, size_t taken, int32_t requested) {
    if (ec == asio::error::operation_aborted || ec == asio::error::bad_descriptor) {
        // Closed under the send; the outstanding receive reports the close.
        return;
    }
    if (ec) {
        Fail(Failure::SendCompletion, ec.value(), ec.message());
        return;
    }
    const auto s = static_cast<int32_t>(taken);
    if (s < requested) partialSends.fetch_add(1);
    std::lock_guard lock(sendLock);
    sendBuffer.Pos(0);
    if (s != sendBuffer.Length()) {
        sendBuffer.Erase(0, s);
        SendLocked();
    } else {
        sendBuffer.Clear();
    }
}

void Session::ArmKeepAlive() {
    if (!keepAliveActive.load()) return;
    keepAliveTimer.expires_after(std::chrono::milliseconds(_keepAliveTime.load()));
    keepAliveTimer.async_wait(asio::bind_executor(strand, [self = shared_from_this()](const std::error_code& ec) {
        if (!ec) self->OnKeepAliveTimer();
    }));
}

void Session::OnKeepAliveTimer() {
    if (!keepAliveStarted) {
        const bool busy = sentSinceCheck.exchange(false) && receivedSinceCheck;
        receivedSinceCheck = false;
        if (busy) {
            ArmKeepAlive();
            return;
        }
        keepAliveStarted = true;
    }
    KeepAliveTask();
}

void Session::KeepAliveTask() {
    if (!keepAliveActive.load() || !_connected.load()) return;
    std::shared_ptr<const Protocol> pack;
    {
        std::lock_guard lock(keepAliveLock);
        pack = keepAlivePack;
    }
    if (!pack) return;
    const bool held = heldSinceCheck;
    heldSinceCheck = readingHeld.load();
    if (!keepAliveRecived.load() && !held) {
        // No reply during the last interval; the outstanding receive ends and
        // reports the close.
        Close();
        return;
    }
    keepAliveRecived.store(false);
    Queue(pack->Encode());
    ArmKeepAlive();
}

void Session::Close() {
    asio::post(strand, [self = shared_from_this()] { self->CloseSocket(); });
}

void Session::CloseSocket() {
    closing = true;
    keepAliveTimer.cancel();
    if (resolver) resolver->cancel();
    if (client && client->is_open()) {
        std::error_code ignored;
        client->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        client->close(ignored);
    }
    if (readingHeld.exchange(false)) {
        // No receive is outstanding to end and report the close: report it
        // as that receive would have.
        asio::post(strand, [self = shared_from_this()] {
            self->Fail(Failure::ReceiveCompletionDisposed, 0, "receive: socket already closed");
        });
    }
}

void Session::Fail(Failure where, int32_t code, const std::string& message) {
    _connected.store(false);
    state.store(State::Closed);
    CloseSocket();
    if (failed.exchange(true)) return;

    std::lock_guard lock(reportLock);
    if (_closedByClient.load()) return;
    const Ptr self = shared_from_this();
    const auto error = [&](EErrors kind) {
        if (_expectionDelegate) _expectionDelegate(self, kind, code, message);
    };
    const auto close = [&] {
        if (_oncloseDelegate) _oncloseDelegate(self);
    };
    switch (where) {
    case Failure::ConnectStart:
    case Failure::ConnectCompletion:
    case Failure::ReceiveCompletion:
    case Failure::Protocol:
        error(EErrors::Socket);
        close();
        break;
    case Failure::ReceiveCompletionDisposed:
        error(EErrors::SocketData);
        close();
        break;
    case Failure::ReceiveStartDisposed:
    case Failure::SendStartDisposed:
        close();
        error(EErrors::SocketData);
        break;
    case Failure::ServerClosed:
    case Failure::SendCompletion:
        close();
        error(EErrors::Socket);
        break;
    case Failure::Resolve:
        error(EErrors::DNS);
        break;
    }
}

void Session::Sleep(int32_t milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (auto now = Clock::now(); now < end; now = Clock::now()) std::this_thread::sleep_for(end - now);
}

void Session::ColosedByClient(bool value) {
    std::lock_guard lock(reportLock);
    _closedByClient.store(value);
}

asio::ip::address Session::Ip() const {
    std::lock_guard lock(ipLock);
    return ip;
}

std::shared_ptr<Security> Session::InSecurity() const {
    std::lock_guard lock(inSecurityLock);
    return _inSecurity;
}

void Session::InSecurity(std::shared_ptr<Security> security) {
    if (!security) security = std::make_shared<NullSecurity>();
    std::lock_guard lock(inSecurityLock);
    _inSecurity = std::move(security);
}

std::shared_ptr<Security> Session::OutSecurity() const {
    std::lock_guard lock(sendLock);
    return _outSecurity;
}

void Session::OutSecurity(std::shared_ptr<Security> security) {
    if (!security) security = std::make_shared<NullSecurity>();
    std::lock_guard lock(sendLock);
    _outSecurity = std::move(security);
}

Session::ConnectedHandler Session::ConnectedDelegate() const {
    std::lock_guard lock(reportLock);
    return _connectedDelegate;
}
void Session::ConnectedDelegate(ConnectedHandler h) {
    std::lock_guard lock(reportLock);
    _connectedDelegate = std::move(h);
}
Session::ReceiveHandler Session::ReceiveDelegate() const {
    std::lock_guard lock(reportLock);
    return _receiveDelegate;
}
void Session::ReceiveDelegate(ReceiveHandler h) {
    std::lock_guard lock(reportLock);
    _receiveBatchDelegate = nullptr;
    _receiveDelegate = std::move(h);
}
Session::ReceiveBatchHandler Session::ReceiveBatchDelegate() const {
    std::lock_guard lock(reportLock);
    return _receiveBatchDelegate;
}
void Session::ReceiveBatchDelegate(ReceiveBatchHandler h) {
    std::lock_guard lock(reportLock);
    _receiveDelegate = nullptr;
    _receiveBatchDelegate = std::move(h);
}
Session::ExceptionHandler Session::ExpectionDelegate() const {
    std::lock_guard lock(reportLock);
    return _expectionDelegate;
}
void Session::ExpectionDelegate(ExceptionHandler h) {
    std::lock_guard lock(reportLock);
    _expectionDelegate = std::move(h);
}
Session::CloseHandler Session::OnCloseDelegate() const {
    std::lock_guard lock(reportLock);
    return _oncloseDelegate;
}
void Session::OnCloseDelegate(CloseHandler h) {
    std::lock_guard lock(reportLock);
    _oncloseDelegate = std::move(h);
}
void Session::SetSendObserver(SendObserver observer) {
    std::lock_guard lock(reportLock);
    sendObserver = std::move(observer);
}

}  // namespace Authc
