// Loopback end to end: records per second delivered through AuthcManager.Run
// to a Lua "DispatchProtocol", with RC4 and MPPC on, against two anchors fed
// the same byte stream by the same peer:
//   - a bare Asio read loop that only moves the bytes into memory;
//   - a bare loop on one thread that reads, deciphers, decompresses, cuts the
//     records and hands each to the same Lua function: the work that cannot
//     be avoided, so the ratio to it is what the socket threads, the queues
//     and Run cost on top.
// And the Lua calls alone, on records cut beforehand: no design that makes
// one Lua call per record on the main thread can beat that rate, so it bounds
// the first ratio from above. Also the heap held by one idle connected session.
#include <malloc.h>

#include <algorithm>
#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "net/ARCFourSecurity.h"
#include "net/AuthcManager.h"
#include "net/DecomARC4Scurity.h"
#include "net/SocketThreads.h"
#include "net/wrap_Net.h"
#include "peers/GameServerPeer.h"
#include "peers/MppcCompressor.h"
#include "scripting/lua/Binding.h"

namespace {

using Clock = std::chrono::steady_clock;
using Authc::AuthcManager;
using Authc::AuthcSessionType;
using gs::lua::LuaRef;
using gs::peers::GameServerPeer;

constexpr int kRecords = 20000;
constexpr int kPayload = 64;
constexpr int kRounds = 7;
const std::vector<uint8_t> kKey = {0x10, 0x22, 0x34, 0x46, 0x58, 0x6a};

// What a keyed, compressing server sends for kRecords records: each frame
// compressed as one message, then the whole enciphered.
std::vector<uint8_t> ServerStream() {
    gs::peers::MppcCompressor compressor;
    Authc::ARCFourSecurity rc4;
    rc4.SetParameter(Authc::Octets(kKey.data(), static_cast<int32_t>(kKey.size())));
    std::vector<uint8_t> out;
    uint8_t payload[kPayload];
    for (int i = 0; i < kRecords; ++i) {
        for (int j = 0; j < kPayload; ++j) payload[j] = static_cast<uint8_t>((i * 7 + j * (j & 3)) & 0xFF);
        const Authc::Octets frame = Authc::Protocol("Bench.Record", Authc::Octets(payload, kPayload)).Encode();
        compressor.Compress(frame.Buffer(), static_cast<size_t>(frame.Length()), out);
    }
    rc4.Crypt(out.data(), static_cast<int32_t>(out.size()));
    return out;
}

const char* kScript = R"(
count = 0
connected = false
LuaProtocolManager = {}
function LuaProtocolManager:OnConnected(ast) connected = true end
function LuaProtocolManager:OnDisconnet(t) end
function LuaProtocolManager:ExceptionProcess(e) print("bench: " .. e.message) end
function LuaProtocolManager:DispatchProtocol(p)
  if p.Type == "Bench.Record" and p.Data.Length == 64 then count = count + 1 end
end
)";

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// One round through the manager and the script; seconds, or a negative value on failure.
double OursRound(lua_State* L, const std::vector<uint8_t>& stream) {
    GameServerPeer::Options o;
    o.replyKeepAlive = false;
    o.echo = false;
    GameServerPeer peer(o);
    auto& m = AuthcManager::GetInstance();
    gs::lua::RunChunk(L, "count = 0 connected = false", "=bench");
    m.Connect(AuthcSessionType::Logic, peer.Address(), peer.Port(), true);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!LuaRef::Global(L, "connected").As<bool>().value_or(false) && Clock::now() < deadline) m.Run();
    auto in = std::make_shared<Authc::DecomARC4Scurity>();
    in->SetParameter(Authc::Octets(kKey.data(), static_cast<int32_t>(kKey.size())));
    m.SetInSecurity(m.GetSession(AuthcSessionType::Logic), in);
    if (!peer.WaitAccepted(1)) return -1;
    const auto t0 = Clock::now();
    peer.SendRaw(stream);
    while (LuaRef::Global(L, "count").As<int>().value_or(0) < kRecords && Clock::now() < deadline) m.Run();
    const auto t1 = Clock::now();
    const bool done = LuaRef::Global(L, "count").As<int>().value_or(0) == kRecords;
    m.Close();
    return done ? Seconds(t0, t1) : -1;
}

// The same bytes read, deciphered, decompressed and cut by a bare loop that
// calls the same Lua function for each record, on this thread.
double DirectRound(lua_State* L, const std::vector<uint8_t>& stream) {
    GameServerPeer::Options o;
    o.replyKeepAlive = false;
    o.echo = false;
    GameServerPeer peer(o);
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect(asio::ip::tcp::endpoint(asio::ip::make_address(peer.Address()), peer.Port()));
    if (!peer.WaitAccepted(1)) return -1;
    gs::lua::RunChunk(L, "count = 0", "=bench");
    const LuaRef module = LuaRef::Global(L, "LuaProtocolManager");
    const LuaRef dispatch = module.Get("DispatchProtocol");
    Authc::DecomARC4Scurity in;
    in.SetParameter(Authc::Octets(kKey.data(), static_cast<int32_t>(kKey.size())));
    Authc::Octets block(64 * 1024);
    Authc::Octets pending;
    std::vector<Authc::Protocol> records;
    size_t total = 0;
    const auto t0 = Clock::now();
    peer.SendRaw(stream);
    std::error_code ec;
    while (total < stream.size() && !ec) {
        const size_t n = socket.read_some(asio::buffer(block.Buffer(), static_cast<size_t>(block.Capacity())), ec);
        total += n;
        block.Length(static_cast<int32_t>(n));
        in.Update(block);
        const int32_t need = pending.Length() + block.Length();
        if (pending.Capacity() < need) pending.Resize(std::max(need, pending.Capacity() * 2));
        pending.Insert(block.Buffer(), block.Length());
        block.Length(0);
        if (Authc::Protocol::Cut(pending, records)) return -1;
        for (auto& r : records) gs::lua::Call(L, dispatch, module, std::move(r));
        records.clear();
    }
    const auto t1 = Clock::now();
    return LuaRef::Global(L, "count").As<int>().value_or(0) == kRecords ? Seconds(t0, t1) : -1;
}

// The records of stream, deciphered, decompressed and cut once.
std::vector<Authc::Protocol> CutStream(const std::vector<uint8_t>& stream) {
    Authc::DecomARC4Scurity in;
    in.SetParameter(Authc::Octets(kKey.data(), static_cast<int32_t>(kKey.size())));
    Authc::Octets all(stream.data(), static_cast<int32_t>(stream.size()));
    in.Update(all);
    std::vector<Authc::Protocol> records;
    if (Authc::Protocol::Cut(all, records)) records.clear();
    return records;
}

// Only the Lua calls: each record moved into the same function, on this thread.
double LuaOnlyRound(lua_State* L, std::vector<Authc::Protocol> records) {
    gs::lua::RunChunk(L, "count = 0", "=bench");
    const LuaRef module = LuaRef::Global(L, "LuaProtocolManager");
    const LuaRef dispatch = module.Get("DispatchProtocol");
    const auto t0 = Clock::now();
    for (auto& r : records) gs::lua::Call(L, dispatch, module, std::move(r));
    const auto t1 = Clock::now();
    return LuaRef::Global(L, "count").As<int>().value_or(0) == kRecords ? Seconds(t0, t1) : -1;
}

// The same bytes read by a bare Asio loop.
double AnchorRound(const std::vector<uint8_t>& stream) {
    GameServerPeer::Options o;
    o.replyKeepAlive = false;
    o.echo = false;
    GameServerPeer peer(o);
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect(asio::ip::tcp::endpoint(asio::ip::make_address(peer.Address()), peer.Port()));
    if (!peer.WaitAccepted(1)) return -1;
    std::vector<uint8_t> buffer(64 * 1024);
    size_t total = 0;
    const auto t0 = Clock::now();
    peer.SendRaw(stream);
    std::error_code ec;
    while (total < stream.size() && !ec) total += socket.read_some(asio::buffer(buffer), ec);
    return total == stream.size() ? Seconds(t0, Clock::now()) : -1;
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Heap held by one connected session with nothing to do. The server side is
// a bare listening socket (the kernel completes the handshake without an
// accept), so that nothing but the session allocates meanwhile.
size_t IdleSessionHeap() {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    Authc::SocketThreads threads(1);
    const size_t before = mallinfo2().uordblks;
    auto session = Authc::Session::Create(threads.Context(), asio::ip::make_address("127.0.0.1"),
                                          acceptor.local_endpoint().port());
    session->SetupKeepAlive(Authc::Protocol::KeepAlive(), 10000);
    session->Connect();
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!session->Connected() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the first keep-alive has left
    const size_t after = mallinfo2().uordblks;
    threads.Stop();
    return after > before ? after - before : 0;
}

}  // namespace

int main() {
    static char dataDir[] = "/tmp/gs-bench-XXXXXX";
    if (mkdtemp(dataDir)) gs::Application::SetPersistentDataDir(dataDir);

    const std::vector<uint8_t> stream = ServerStream();
    gs::lua::LuaState L;
    gs::RegisterNet(L);
    gs::lua::RunChunk(L, kScript, "=bench");

    const std::vector<Authc::Protocol> cut = CutStream(stream);
    std::vector<double> ours, anchor, direct, luaOnly, ratios, directRatios, ceilings;
    for (int i = 0; i < kRounds; ++i) {
        // Each round starts from a collected heap, so no round pays for the
        // garbage of the one before.
        const auto collected = [&](auto f) {
            lua_gc(L, LUA_GCCOLLECT);
            return f();
        };
        const double a = AnchorRound(stream);
        const double d = collected([&] { return DirectRound(L, stream); });
        const double c = collected([&] { return LuaOnlyRound(L, cut); });
        const double o = collected([&] { return OursRound(L, stream); });
        if (a <= 0 || d <= 0 || c <= 0 || o <= 0) {
            std::printf("round %d failed\n", i);
            return 1;
        }
        anchor.push_back(a);
        direct.push_back(d);
        luaOnly.push_back(c);
        ours.push_back(o);
        ratios.push_back(a / o);
        directRatios.push_back(d / o);
        ceilings.push_back(a / c);
    }
    std::printf("stream: %d records of %d bytes, %zu bytes on the wire (RC4 + MPPC)\n", kRecords, kPayload,
                stream.size());
    std::printf("through Run to Lua DispatchProtocol: %.0f records/s (median of %d)\n", kRecords / Median(ours),
                kRounds);
    std::printf("bare Asio read loop, same bytes:     %.0f records/s\n", kRecords / Median(anchor));
    std::printf("bare read + RC4 + MPPC + cut + Lua:  %.0f records/s\n", kRecords / Median(direct));
    std::printf("Lua calls alone, records cut before: %.0f records/s\n", kRecords / Median(luaOnly));
    const double ratio = Median(ratios);
    std::printf("ratio end to end / bare read = %.3f  (goal >= 0.50: %s)\n", ratio, ratio >= 0.5 ? "met" : "NOT met");
    std::printf("ratio end to end / bare read, cut and Lua call on one thread = %.3f\n", Median(directRatios));
    std::printf("ceiling of the first ratio with one Lua call per record: bare read / Lua calls alone = %.3f\n",
                Median(ceilings));
    AuthcManager::ResetForTests();
    std::printf("heap held by one idle connected session: %zu bytes\n", IdleSessionHeap());
    return 0;
}
