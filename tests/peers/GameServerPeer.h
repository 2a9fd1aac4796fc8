#pragma once
// GameServerPeer: a reference game server on loopback for tests, benchmarks
// and the demo.
//
// It listens on 127.0.0.1 (on an ephemeral port unless told one) and speaks
// the record frame.
// By default it answers every keep-alive with a keep-alive and echoes every
// other record. Keying is in band: a record of type KeyRecordType whose data
// is MarshalOctets(client-to-server key) then MarshalOctets(server-to-client
// key) is answered with KeyAckType in the clear; from then on what the peer
// reads is RC4-deciphered with the first key and what it sends is MPPC
// compressed, then RC4-enciphered with the second (the client installs
// ARCFourSecurity and DecomARC4Scurity with the same keys once it sees the
// acknowledgement). Faults are set in Options or switched on while it runs.
//
// It runs on one thread of its own, stops by itself after Options::lifetime
// and on destruction. Every call is thread-safe.
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/Protocol.h"

namespace gs::peers {

class GameServerPeer {
public:
    static constexpr const char* KeyRecordType = "Peer.Key";
    static constexpr const char* KeyAckType = "Peer.KeyAck";

    struct Options {
        // The peer stops by itself this long after it started.
        std::chrono::milliseconds lifetime{30000};
        // The loopback port to listen on (0: an ephemeral one).
        uint16_t port = 0;
        // Answer keep-alives.
        bool replyKeepAlive = true;
        // Echo records that have no responder answer.
        bool echo = true;
        // Close a connection once it has received this many records other
        // than keep-alives (after what is already queued has been written).
        int closeAfterRecords = -1;
        // Send nothing at all, keep-alive replies included, once a connection
        // has received this many records other than keep-alives (0: from the start).
        int silentAfterRecords = -1;
        // Write what goes out in pieces of this many bytes, one socket write
        // and a short pause each (0: whole buffers).
        size_t writeChunk = 0;
        // Keyed from the start, without the key record (empty: not keyed).
        std::vector<uint8_t> inKey;
        std::vector<uint8_t> outKey;
        // MPPC-compress what is sent once keyed (or always, with compressAlways).
        bool compress = true;
        bool compressAlways = false;
        // Start with reading paused, and the receive buffer of accepted sockets.
        bool pauseReading = false;
        int receiveBufferSize = 0;
    };

    // Answers to one received record; when set, it replaces the echo.
    using Responder = std::function<std::vector<Authc::Protocol>(const Authc::Protocol&)>;

    GameServerPeer();
    explicit GameServerPeer(Options options);
    ~GameServerPeer();
    GameServerPeer(const GameServerPeer&) = delete;
    GameServerPeer& operator=(const GameServerPeer&) = delete;

    std::string Address() const { return "127.0.0.1"; }
    uint16_t Port() const { return port; }

    void SetResponder(Responder r);
    // Sends a record to every open connection, through the peer's transforms.
    void Send(const Authc::Protocol& record);
    // Sends bytes to every open connection exactly as given (no frame, no transform).
    void SendRaw(std::vector<uint8_t> bytes);
    // Closes every connection.
    void CloseConnections();
    void PauseReading(bool paused);
    void SetSilent(bool silent);
    // Stops the peer (idempotent): connections closed, thread joined.
    void Stop();

    // Records other than keep-alives received, in order, over all connections.
    std::vector<Authc::Protocol> Records() const;
    size_t KeepAlivesReceived() const;
    size_t Accepted() const;
    // Connections that the client closed (end of stream or reset).
    size_t ClosedByClient() const;
    uint64_t BytesReceived() const;
    // Each waits until the count reaches n or timeout passes; true if reached.
    bool WaitRecords(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool WaitKeepAlives(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool WaitAccepted(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool WaitClosedByClient(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool WaitBytes(uint64_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Frames for fault injection through SendRaw.
    static std::vector<uint8_t> Frame(const std::string& type, const std::vector<uint8_t>& data);
    // A frame header whose data count is count (negative, or larger than a
    // receiver accepts), followed by no data.
    static std::vector<uint8_t> HeaderWithCount(const std::string& type, int32_t count);
    // The data of the key record for two keys.
    static Authc::Octets KeyData(const std::vector<uint8_t>& inKey, const std::vector<uint8_t>& outKey);

private:
    class Connection;
    friend class Connection;

    void Accept();
    template <class Pred>
    bool WaitFor(Pred pred, std::chrono::milliseconds timeout) const;
    void Notify();

    Options options;
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor;
    asio::steady_timer lifetimeTimer;
    uint16_t port = 0;
    std::thread thread;
    std::once_flag stopOnce;

    // Peer thread only.
    std::vector<std::shared_ptr<Connection>> connections;
    bool paused = false;
    bool silent = false;
    Responder responder;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Authc::Protocol> records;
    size_t keepAlives = 0;
    size_t accepted = 0;
    size_t closedByClient = 0;
    uint64_t bytesReceived = 0;
};

}  // namespace gs::peers
