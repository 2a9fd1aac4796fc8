#include "net/Session.h"

#include <algorithm>
#include <asio/bind_executor.hpp>
#include <asio/connect.hpp>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <chrono>
#include <exception>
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

std::shared_ptr<Security> OrIdentity(std::shared_ptr<Security> security) {
    return security ? std::move(security) : std::make_shared<NullSecurity>();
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
      inSecurity(std::make_shared<NullSecurity>()),
      outSecurity(inSecurity),
      keepAliveTimer(strand),
      ip(address),
      _inSecurity(inSecurity),
      _outSecurity(inSecurity) {}

Session::~Session() = default;

bool Session::Move(std::initializer_list<State> from, State to) {
    State s = state.load();
    while (std::find(from.begin(), from.end(), s) != from.end())
        if (state.compare_exchange_weak(s, to)) return true;
    return false;
}

void Session::SetupKeepAlive(Protocol protocol, int32_t escape) {
    _keepAliveTime.store(escape);
    asio::post(strand, [self = shared_from_this(), pack = std::make_shared<const Protocol>(std::move(protocol))] {
        self->keepAlivePack = pack;
        self->keepAliveRecived = true;
        self->keepAliveActive = true;
    });
}

void Session::Connect() {
    asio::post(strand, [self = shared_from_this()] { self->StartConnect(); });
}

void Session::StartConnect() {
    if (connectStarted) return;
    connectStarted = true;
    if (port < 0 || port > 65535) {
        const std::error_code ec = asio::error::invalid_argument;
        Fail(Failure::ConnectStart, ec.value(), ec.message() + ": port " + std::to_string(port));
        return;
    }
    if (!Move({State::Created}, State::Connecting)) {
        // Closed before it was connected.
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
    if (state.load() == State::Closing) {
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
                                std::lock_guard lock(self->valuesLock);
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
    if (!Move({State::Connecting}, State::Connected)) {
        // Closed while connecting.
        const std::error_code aborted = asio::error::operation_aborted;
        Fail(Failure::ConnectCompletion, aborted.value(), aborted.message());
        return;
    }
    {
        std::lock_guard lock(reportLock);
        if (!_closedByClient && _connectedDelegate) _connectedDelegate(shared_from_this());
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
    // Bytes are read straight into the receive buffer's free room, with
    // space to spare for a transform that makes more of them (decompression).
    const int32_t room = receiveAsk > BufferSize ? 2 * receiveAsk : receiveAsk;
    const int32_t need = receiveBuffer.Length() + room;
    if (receiveBuffer.Capacity() < need)
        receiveBuffer.Resize(std::max(need, receiveBuffer.Capacity() + receiveBuffer.Capacity() / 2));
    client->async_read_some(asio::buffer(receiveBuffer.Buffer() + receiveBuffer.Length(),
                                         static_cast<size_t>(receiveAsk)),
                            asio::bind_executor(strand, [self = shared_from_this()](const std::error_code& ec,
                                                                                  size_t n) { self->OnReceive(ec, n); }));
}

void Session::OnReceive(const std::error_code& ec, size_t n) {
    // After our own close (the keep-alive's, or the owner's) the pending
    // receive may end as an end of stream, since shutdown comes before close:
    // that is still our close, not the server's.
    if (state.load() == State::Closing && (ec || n == 0)) {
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
        // The transform works on the new bytes where they are; one that
        // needs more room than is left hands back storage of its own, which
        // is then appended.
        const int32_t at = receiveBuffer.Length();
        Octets block = Octets::Share(receiveBuffer, at, static_cast<int32_t>(n), receiveBuffer.Capacity() - at);
        Transform(*inSecurity, block);
        if (block.Buffer() == receiveBuffer.Buffer() + at) {
            receiveBuffer.Length(at + block.Length());
        } else {
            const int32_t need = at + block.Length();
            if (receiveBuffer.Capacity() < need) receiveBuffer.Resize(std::max(need, receiveBuffer.Capacity() * 2));
            receiveBuffer.Insert(block.Buffer(), block.Length());
        }
        bad = Protocol::Cut(receiveBuffer, records, limits.maxFrame);
    } catch (const std::exception& e) {
        bad = std::string("incoming transform failed: ") + e.what();
    }
    // A receive that filled its block suggests more is waiting: read in
    // larger blocks (bounded) so that a busy stream costs fewer receives.
    if (filled && receiveAsk < MaxReceiveBlock) receiveAsk = std::min(receiveAsk * 2, MaxReceiveBlock);
    const size_t cut = records.size();
    Deliver(records);
    records.clear();
    // A batch handed on takes the vector's storage with it; the next receive
    // of a busy stream cuts about as many records, so room for them is made
    // at once instead of by doubling.
    records.reserve(cut);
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
    if (!readingHeld.load()) return;
    readingHeld.store(false);
    StartReceive();
}

void Session::Deliver(std::vector<Protocol>& batch) {
    if (batch.empty()) return;
    if (keepAliveActive && keepAlivePack) {
        const auto replies = std::remove_if(batch.begin(), batch.end(),
                                            [&](const Protocol& r) { return r.Type() == keepAlivePack->Type(); });
        if (replies != batch.end()) {
            keepAliveRecived = true;
            batch.erase(replies, batch.end());
        }
    }
    if (batch.empty()) return;
    std::lock_guard lock(reportLock);
    if (_closedByClient) return;
    if (_receiveBatchDelegate) {
        _receiveBatchDelegate(shared_from_this(), batch);
    } else if (_receiveDelegate) {
        const Ptr self = shared_from_this();
        for (auto& record : batch) _receiveDelegate(self, std::move(record));
    }
}

void Session::Send(const Octets& frame) { Send(Octets(frame)); }

void Session::Send(Octets&& frame) {
    asio::post(strand, [self = shared_from_this(), frame = std::move(frame)]() mutable { self->Write(frame, true); });
}

void Session::Send() {
    asio::post(strand, [self = shared_from_this()] { self->StartSocketSend(); });
}

void Session::Write(Octets& frame, bool script) {
    if (script) sentSinceCheck = true;
    Transform(*outSecurity, frame);
    if (queued.Length() == 0 && queued.Capacity() < frame.Length()) {
        // Nothing waits: the frame's own storage becomes the queue.
        std::swap(queued, frame);
    } else {
        const int32_t need = queued.Length() + frame.Length();
        if (queued.Capacity() < need) queued.Resize(std::max(need, queued.Capacity() * 2));
        queued.Insert(frame.Buffer(), frame.Length());
    }
    StartSocketSend();
}

void Session::StartSocketSend() {
    if (inFlight.Length() > 0 || queued.Length() == 0) return;
    if (!client || !client->is_open()) {
        queued.Clear();
        Fail(Failure::SendStartDisposed, 0, "send: socket already closed");
        return;
    }
    std::swap(inFlight, queued);
    const int32_t requested = inFlight.Length();
    socketSends.fetch_add(1);
    {
        std::lock_guard lock(reportLock);
        if (sendObserver) sendObserver(requested);
    }
    client->async_write_some(asio::const_buffer(inFlight.Buffer(), static_cast<size_t>(requested)),
                             asio::bind_executor(strand, [self = shared_from_this()](const std::error_code& ec,
                                                                                   size_t taken) {
                                 self->OnSend(ec, taken);
                             }));
}

void Session::OnSend(const std::error_code& ec, size_t taken) {
    if (ec == asio::error::operation_aborted || ec == asio::error::bad_descriptor) {
        // Closed under the send; the outstanding receive reports the close.
        inFlight.Clear();
        queued.Clear();
        return;
    }
    if (ec) {
        inFlight.Clear();
        Fail(Failure::SendCompletion, ec.value(), ec.message());
        return;
    }
    const auto s = static_cast<int32_t>(taken);
    if (s < inFlight.Length()) {
        // The rest goes first, and what was queued meanwhile right behind it.
        partialSends.fetch_add(1);
        inFlight.Erase(0, s);
        const int32_t need = inFlight.Length() + queued.Length();
        if (inFlight.Capacity() < need) inFlight.Resize(need);
        inFlight.Insert(queued.Buffer(), queued.Length());
        queued.Clear();
        std::swap(inFlight, queued);
    }
    inFlight.Clear();
    StartSocketSend();
}

void Session::ArmKeepAlive() {
    if (!keepAliveActive) return;
    keepAliveTimer.expires_after(std::chrono::milliseconds(_keepAliveTime.load()));
    keepAliveTimer.async_wait(asio::bind_executor(strand, [self = shared_from_this()](const std::error_code& ec) {
        if (!ec) self->OnKeepAliveTimer();
    }));
}

void Session::OnKeepAliveTimer() {
    if (!keepAliveStarted) {
        const bool busy = sentSinceCheck && receivedSinceCheck;
        sentSinceCheck = receivedSinceCheck = false;
        if (busy) {
            ArmKeepAlive();
            return;
        }
        keepAliveStarted = true;
    }
    KeepAliveTask();
}

void Session::KeepAliveTask() {
    if (!keepAliveActive || state.load() != State::Connected || !keepAlivePack) return;
    const bool held = heldSinceCheck;
    heldSinceCheck = readingHeld.load();
    if (!keepAliveRecived && !held) {
        // No reply during the last interval; the outstanding receive ends and
        // reports the close.
        CloseSocket();
        return;
    }
    keepAliveRecived = false;
    Octets frame = keepAlivePack->Encode();
    Write(frame, false);
    ArmKeepAlive();
}

void Session::Close() {
    asio::post(strand, [self = shared_from_this()] { self->CloseSocket(); });
}

void Session::CloseSocket() {
    Move({State::Created, State::Connecting, State::Connected, State::Marked}, State::Closing);
    ShutSocket();
    if (readingHeld.exchange(false)) {
        // No receive is outstanding to end and report the close: report it
        // as that receive would have.
        asio::post(strand, [self = shared_from_this()] {
            self->Fail(Failure::ReceiveCompletionDisposed, 0, "receive: socket already closed");
        });
    }
}

void Session::ShutSocket() {
    keepAliveTimer.cancel();
    if (resolver) resolver->cancel();
    if (client && client->is_open()) {
        std::error_code ignored;
        client->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        client->close(ignored);
    }
}

void Session::Fail(Failure where, int32_t code, const std::string& message) {
    const State before = state.exchange(State::Closed);
    CloseSocket();
    // The first failure of a connection is its end; what fails after it is
    // the same end seen again.
    if (before == State::Closed) return;

    std::lock_guard lock(reportLock);
    if (_closedByClient) return;
    const Ptr self = shared_from_this();
    const auto error = [&](EErrors kind) {
        if (_expectionDelegate) _expectionDelegate(self, kind, code, message);
    };
    const auto close = [&] {
        if (_oncloseDelegate) _oncloseDelegate(self);
    };
    switch (where) {
    // The socket never got going: the error says why, the close ends the attempt.
    case Failure::ConnectStart:
    case Failure::ConnectCompletion:
    // The socket layer failed a receive: its error is the cause of the close.
    case Failure::ReceiveCompletion:
    // The stream can never be cut: the error says where, the close follows from it.
    case Failure::Protocol:
        error(EErrors::Socket);
        close();
        break;
    // Our own close ended the receive: the error names the closed socket, then the close.
    case Failure::ReceiveCompletionDisposed:
        error(EErrors::SocketData);
        close();
        break;
    // A receive or send was started on a socket already gone: the close is
    // the news, the error only says which operation found it.
    case Failure::ReceiveStartDisposed:
    case Failure::SendStartDisposed:
        close();
        error(EErrors::SocketData);
        break;
    // The server ended the stream, or took no more: the close is the news,
    // the error its detail.
    case Failure::ServerClosed:
    case Failure::SendCompletion:
        close();
        error(EErrors::Socket);
        break;
    // There was no connection, so there is nothing to close.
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

bool Session::ColosedByClient() const {
    std::lock_guard lock(reportLock);
    return _closedByClient;
}

void Session::ColosedByClient(bool value) {
    std::lock_guard lock(reportLock);
    _closedByClient = value;
}

void Session::Connected(bool value) {
    if (value) {
        Move({State::Marked}, State::Connected);
    } else {
        Move({State::Connected}, State::Marked);
    }
}

asio::ip::address Session::Ip() const {
    std::lock_guard lock(valuesLock);
    return ip;
}

std::shared_ptr<Security> Session::InSecurity() const {
    std::lock_guard lock(valuesLock);
    return _inSecurity;
}

void Session::InSecurity(std::shared_ptr<Security> security) {
    security = OrIdentity(std::move(security));
    {
        std::lock_guard lock(valuesLock);
        _inSecurity = security;
    }
    asio::post(strand, [self = shared_from_this(), security] { self->inSecurity = security; });
}

std::shared_ptr<Security> Session::OutSecurity() const {
    std::lock_guard lock(valuesLock);
    return _outSecurity;
}

void Session::OutSecurity(std::shared_ptr<Security> security) {
    security = OrIdentity(std::move(security));
    {
        std::lock_guard lock(valuesLock);
        _outSecurity = security;
    }
    asio::post(strand, [self = shared_from_this(), security] { self->outSecurity = security; });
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
