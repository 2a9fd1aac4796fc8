/*
 * Accepts loopback connections and plays the server end of a record protocol on one asio thread.
 * What a read brings is deciphered once keyed, appended to the connection's receive buffer, cut
 * into records and handled one by one; an answer is encoded, compressed and enciphered as
 * configured, then queued for writing. Public calls that change the peer post their work to that
 * thread, so connection state needs no lock. The record list and the counters are shared with
 * callers instead: handlers change them under the mutex, and the Wait methods sleep on a condition
 * variable until a count is reached.
 */
#include "peers/GameServerPeer.h"

#include <algorithm>
#include <array>
#include <asio/post.hpp>
#include <asio/socket_base.hpp>
#include <asio/write.hpp>
#include <deque>
#include <utility>

#include "net/ARCFourSecurity.h"
#include "net/OctetsStream.h"
#include "peers/MppcCompressor.h"

namespace gs::peers {

using Authc::Octets;
using Authc::Protocol;

namespace {

std::vector<uint8_t> Bytes(const Octets& o) { return {o.Buffer(), o.Buffer() + o.Length()}; }

Octets Key(const std::vector<uint8_t>& k) { return Octets(k.data(), static_cast<int32_t>(k.size())); }

}  // namespace

// One accepted connection; lives on the peer's thread only.
class GameServerPeer::Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(GameServerPeer& p, asio::ip::tcp::socket s) : peer(p), socket(std::move(s)), pauseTimer(peer.io) {
        if (!peer.options.inKey.empty()) KeyIn(peer.options.inKey);
        if (!peer.options.outKey.empty()) KeyOut(peer.options.outKey);
    }

    // Keeps at most one read outstanding. Accepting, finishing a read and PauseReading all come
    // through here, so a pause simply breaks the chain of reads and a later call restarts it.
    void Resume() {
        if (!reading && !peer.paused && socket.is_open()) Read();
    }

    // Compression must come before enciphering, because RC4 output hardly compresses. RC4 is a
    // stream cipher whose state advances with each frame, so frames have to be queued in the order
    // they are transformed here.
    void Send(const Protocol& record) {
        if (Silent()) return;
        Octets frame = record.Encode();
        if (compressor) compressor->Update(frame);
        if (outRc4) outRc4->Update(frame);
        Queue(Bytes(frame));
    }

    // Starts a write only when none is under way; otherwise OnWrite's chain gets to the new buffer
    // in its turn. Overlapping async_write calls on one socket could interleave their bytes.
    void Queue(std::vector<uint8_t> bytes) {
        if (!socket.is_open() || bytes.empty()) return;
        writes.push_back(std::move(bytes));
        if (!writing) WriteNext();
    }

    // Can be called repeatedly. Closing the socket aborts a pending read, and cancelling the timer
    // ends a pause between pieces; both handlers still run and see the abort.
    void Close() {
        std::error_code ignored;
        pauseTimer.cancel();
        if (socket.is_open()) {
            socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            socket.close(ignored);
        }
        // A write in flight still reads its buffer until it completes.
        if (!writing) writes.clear();
    }

    bool Open() const { return socket.is_open(); }

private:
    // The count is raised before a record is answered, so with silentAfterRecords = 2 the first
    // record gets its answer and the second does not. SendRaw queues directly and is not held back
    // by this.
    bool Silent() const {
        const int after = peer.options.silentAfterRecords;
        return peer.silent || (after >= 0 && received >= after);
    }

    void KeyIn(const std::vector<uint8_t>& k) {
        inRc4.emplace();
        inRc4->SetParameter(Key(k));
    }
    // An existing compressor is kept, whether it came from compressAlways or from earlier keying;
    // only the cipher starts afresh.
    void KeyOut(const std::vector<uint8_t>& k) {
        outRc4.emplace();
        outRc4->SetParameter(Key(k));
        if (peer.options.compress && !compressor) compressor = std::make_unique<MppcCompressor>();
    }

    void Read() {
        reading = true;
        // The handler owns a reference, so the connection and its buffer outlive the read even if
        // the peer drops it from its list meanwhile.
        socket.async_read_some(asio::buffer(buffer), [self = shared_from_this()](const std::error_code& ec, size_t n) {
            self->OnRead(ec, n);
        });
    }

    void OnRead(const std::error_code& ec, size_t n) {
        reading = false;
        if (ec) {
            // An abort, or a socket already closed, means this side ended the connection, so only
            // the remaining errors count as closed by the client.
            if (ec != asio::error::operation_aborted && socket.is_open()) {
                {
                    std::lock_guard lock(peer.mutex);
                    ++peer.closedByClient;
                }
                peer.Notify();
                Close();
            }
            return;
        }
        // Deciphers in place before the bytes join rx. A key applies from the next read on, so the
        // client must wait for the acknowledgement before it enciphers.
        if (inRc4) inRc4->Crypt(buffer.data(), static_cast<int32_t>(n));
        // Grow geometrically: Octets grows to the exact length on every append.
        if (rx.Capacity() < rx.Length() + static_cast<int32_t>(n))
            rx.Resize(std::max(rx.Length() + static_cast<int32_t>(n), rx.Capacity() * 2));
        rx.Insert(buffer.data(), static_cast<int32_t>(n));
        {
            std::lock_guard lock(peer.mutex);
            peer.bytesReceived += n;
        }
        std::vector<Protocol> cut;
        // Records cut ahead of a bad frame are still handled; the connection closes only after
        // them.
        const auto bad = Protocol::Cut(rx, cut, INT32_MAX);
        for (auto& record : cut) {
            Handle(record);
            if (!socket.is_open()) return;
        }
        peer.Notify();
        if (bad) {
            Close();
            return;
        }
        Resume();
    }

    // Keep-alives are answered and counted apart. Every other record, the key record included,
    // counts towards the close and silence limits and is stored before any answer is chosen.
    void Handle(const Protocol& record) {
        if (record.Type() == Protocol::KeepAliveType) {
            {
                std::lock_guard lock(peer.mutex);
                ++peer.keepAlives;
            }
            if (peer.options.replyKeepAlive) Send(Protocol::KeepAlive());
            return;
        }
        ++received;
        {
            std::lock_guard lock(peer.mutex);
            peer.records.push_back(record);
        }
        // The record that reaches the limit is stored but not answered: with a limit of 2, the
        // first is echoed and the second starts the close. Answers still queued go out first, and
        // WriteNext closes once the queue is empty.
        if (peer.options.closeAfterRecords >= 0 && received >= peer.options.closeAfterRecords) {
            closeWhenDrained = true;
            if (!writing) Close();
            return;
        }
        if (record.Type() == KeyRecordType) {
            Authc::OctetsStream s(record.Data());
            try {
                auto a = s.UnmarshalOctets(s.UnmarshalInt32());
                auto b = s.UnmarshalOctets(s.UnmarshalInt32());
                // Both keys are parsed first, so malformed data closes the connection without an
                // acknowledgement. Send transforms the frame at once, so the acknowledgement must
                // precede the key changes, or it would go out under a key the client has not
                // installed yet.
                Send(Protocol(KeyAckType, Octets()));
                KeyIn(Bytes(a));
                KeyOut(Bytes(b));
            } catch (const Authc::MarshalException&) {
                Close();
            }
            return;
        }
        // Runs on the peer's thread, so a slow responder holds up all connections. An empty result
        // means no answer; it does not fall back to the echo.
        if (peer.responder) {
            for (const auto& answer : peer.responder(record)) Send(answer);
        } else if (peer.options.echo) {
            Send(record);
        }
    }

    // Sends the next piece of the front buffer. With writeChunk = 4 a 10-byte buffer goes out as
    // 4, 4 and 2 bytes, at offsets 0, 4 and 8.
    void WriteNext() {
        if (writes.empty() || !socket.is_open()) {
            writing = false;
            if (closeWhenDrained) Close();
            return;
        }
        writing = true;
        // Queue may append while this write is in flight; push_back on a deque leaves references
        // to its elements valid, so the bytes stay in place.
        const auto& front = writes.front();
        const size_t chunk = peer.options.writeChunk;
        const size_t n = chunk ? std::min(chunk, front.size() - offset) : front.size() - offset;
        asio::async_write(socket, asio::buffer(front.data() + offset, n),
                          [self = shared_from_this(), n](const std::error_code& ec, size_t) { self->OnWrite(ec, n); });
    }

    void OnWrite(const std::error_code& ec, size_t n) {
        if (ec) {
            // Cleared before Close, which empties the queue only when no write is under way.
            writing = false;
            Close();
            return;
        }
        offset += n;
        if (offset == writes.front().size()) {
            writes.pop_front();
            offset = 0;
        }
        if (peer.options.writeChunk == 0) {
            WriteNext();
            return;
        }
        // A pause between pieces makes them arrive as separate receives.
        pauseTimer.expires_after(std::chrono::milliseconds(1));
        // The writing flag stays set during the pause, so Queue cannot start a second write
        // between two pieces.
        pauseTimer.async_wait([self = shared_from_this()](const std::error_code& e) {
            if (!e) self->WriteNext();
            else self->writing = false;
        });
    }

    GameServerPeer& peer;
    asio::ip::tcp::socket socket;
    asio::steady_timer pauseTimer;
    std::array<uint8_t, 64 * 1024> buffer{};
    // Deciphered bytes not yet cut into records; kept between reads.
    Octets rx;
    std::optional<Authc::ARCFourSecurity> inRc4;
    std::optional<Authc::ARCFourSecurity> outRc4;
    std::unique_ptr<MppcCompressor> compressor;
    std::deque<std::vector<uint8_t>> writes;
    size_t offset = 0;
    bool writing = false;
    bool reading = false;
    bool closeWhenDrained = false;
    int received = 0;

    // Lets Accept install the compressor directly.
    friend class GameServerPeer;
};

GameServerPeer::GameServerPeer() : GameServerPeer(Options{}) {}

// Binds and listens on the caller's thread, so a failure throws here and the port is known on
// return. The thread starts last: the pending accept and timer give io.run() work, without which
// it would return at once.
GameServerPeer::GameServerPeer(Options o)
    : options(std::move(o)), acceptor(io), lifetimeTimer(io), paused(options.pauseReading) {
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), options.port);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    // Set before listening so that accepted sockets inherit it with a window
    // scale that matches.
    if (options.receiveBufferSize > 0)
        acceptor.set_option(asio::socket_base::receive_buffer_size(options.receiveBufferSize));
    acceptor.bind(endpoint);
    acceptor.listen();
    port = acceptor.local_endpoint().port();
    lifetimeTimer.expires_after(options.lifetime);
    // With the acceptor and the connections closed, io.run() runs out of work and the thread ends
    // by itself. Stop cancels the timer, which arrives here as an error.
    lifetimeTimer.async_wait([this](const std::error_code& ec) {
        if (ec) return;
        std::error_code ignored;
        acceptor.close(ignored);
        for (auto& c : connections) c->Close();
    });
    Accept();
    thread = std::thread([this] { io.run(); });
}

GameServerPeer::~GameServerPeer() { Stop(); }

// Closes on the peer's thread while that still runs. If the lifetime has already ended it, the
// posted work never runs, hence the second pass after the join. Must not be called from a
// responder, since the thread would then join itself.
void GameServerPeer::Stop() {
    std::call_once(stopOnce, [this] {
        asio::post(io, [this] {
            std::error_code ignored;
            lifetimeTimer.cancel();
            acceptor.close(ignored);
            for (auto& c : connections) c->Close();
            io.stop();
        });
        thread.join();
        // The thread is gone (possibly ended by the lifetime already); finish here.
        std::error_code ignored;
        acceptor.close(ignored);
        for (auto& c : connections) c->Close();
        connections.clear();
    });
}

void GameServerPeer::Accept() {
    acceptor.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
        if (ec) return;
        auto c = std::make_shared<Connection>(*this, std::move(socket));
        if (options.compressAlways) c->compressor = std::make_unique<MppcCompressor>();
        // Closed connections stay listed until the next accept; until then their own socket checks
        // turn calls on them into no-ops.
        std::erase_if(connections, [](const auto& x) { return !x->Open(); });
        connections.push_back(c);
        {
            std::lock_guard lock(mutex);
            ++accepted;
        }
        Notify();
        c->Resume();
        Accept();
    });
}

void GameServerPeer::SetResponder(Responder r) {
    asio::post(io, [this, r = std::move(r)]() mutable { responder = std::move(r); });
}

// Each connection encodes and transforms the record for itself, as each has its own cipher state.
// The record is captured by value because the work runs after this call may have returned.
void GameServerPeer::Send(const Protocol& record) {
    asio::post(io, [this, record] {
        for (auto& c : connections) c->Send(record);
    });
}

void GameServerPeer::SendRaw(std::vector<uint8_t> bytes) {
    asio::post(io, [this, bytes = std::move(bytes)] {
        for (auto& c : connections) c->Queue(bytes);
    });
}

void GameServerPeer::CloseConnections() {
    asio::post(io, [this] {
        for (auto& c : connections) c->Close();
    });
}

// A read already outstanding when the pause starts still completes and its records are handled;
// only the next read is withheld.
void GameServerPeer::PauseReading(bool p) {
    asio::post(io, [this, p] {
        paused = p;
        for (auto& c : connections) c->Resume();
    });
}

void GameServerPeer::SetSilent(bool s) {
    asio::post(io, [this, s] { silent = s; });
}

std::vector<Protocol> GameServerPeer::Records() const {
    std::lock_guard lock(mutex);
    return records;
}
size_t GameServerPeer::KeepAlivesReceived() const {
    std::lock_guard lock(mutex);
    return keepAlives;
}
size_t GameServerPeer::Accepted() const {
    std::lock_guard lock(mutex);
    return accepted;
}
size_t GameServerPeer::ClosedByClient() const {
    std::lock_guard lock(mutex);
    return closedByClient;
}
uint64_t GameServerPeer::BytesReceived() const {
    std::lock_guard lock(mutex);
    return bytesReceived;
}

// Wakes all waiters because they share one condition variable but wait for different counts.
void GameServerPeer::Notify() { changed.notify_all(); }

// The predicate runs with the mutex held: once before sleeping, so a count already reached returns
// at once, and a last time at the timeout.
template <class Pred>
bool GameServerPeer::WaitFor(Pred pred, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, pred);
}

bool GameServerPeer::WaitRecords(size_t n, std::chrono::milliseconds timeout) const {
    return WaitFor([&] { return records.size() >= n; }, timeout);
}
bool GameServerPeer::WaitKeepAlives(size_t n, std::chrono::milliseconds timeout) const {
    return WaitFor([&] { return keepAlives >= n; }, timeout);
}
bool GameServerPeer::WaitAccepted(size_t n, std::chrono::milliseconds timeout) const {
    return WaitFor([&] { return accepted >= n; }, timeout);
}
bool GameServerPeer::WaitClosedByClient(size_t n, std::chrono::milliseconds timeout) const {
    return WaitFor([&] { return closedByClient >= n; }, timeout);
}
bool GameServerPeer::WaitBytes(uint64_t n, std::chrono::milliseconds timeout) const {
    return WaitFor([&] { return bytesReceived >= n; }, timeout);
}

std::vector<uint8_t> GameServerPeer::Frame(const std::string& type, const std::vector<uint8_t>& data) {
    return Bytes(Protocol(type, Octets(data.data(), static_cast<int32_t>(data.size()))).Encode());
}

std::vector<uint8_t> GameServerPeer::HeaderWithCount(const std::string& type, int32_t count) {
    Authc::OctetsStream s;
    s.MarshalString(type);
    s.MarshalInt32(count);
    return Bytes(s.Octets());
}

// The order must match Handle, which takes the first key for what the peer reads and the second
// for what it sends.
Octets GameServerPeer::KeyData(const std::vector<uint8_t>& inKey, const std::vector<uint8_t>& outKey) {
    Authc::OctetsStream s;
    s.MarshalOctets(Key(inKey));
    s.MarshalOctets(Key(outKey));
    return s.Octets();
}

}  // namespace gs::peers
