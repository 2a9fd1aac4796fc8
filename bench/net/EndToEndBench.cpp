// Loopback end to end: records per second delivered through AuthcManager.Run
// to a Lua "DispatchProtocol", with RC4 and MPPC on, against the minimal
// loop: written by hand on one thread, it does the work that no design can
// avoid on the same bytes from the same peer: read from the socket, RC4, MPPC,
// cut the frames in place, and one lua_pcall per record to the same handler,
// which reads p.Type and p.Data.Length from a hand-made userdata (the bytes
// inline, a checked metatable, no finaliser; p.Data a second userdata that
// keeps the first alive). The ratio is the minimal loop's time over ours, one
// pair of rounds at a time, the order swapped every round.
//
// For information: a bare Asio read loop (what the socket alone costs), and
// the heap held by one idle keyed session.
#include <malloc.h>

#include <algorithm>
#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "net/ARCFourSecurity.h"
#include "net/AuthcManager.h"
#include "net/DecomARC4Scurity.h"
#include "net/Protocol.h"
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

constexpr int kRecords = 40000;
constexpr int kPayload = 64;
constexpr int kRounds = 31;
const std::vector<uint8_t> kKey = {0x10, 0x22, 0x34, 0x46, 0x58, 0x6a};

Authc::Octets Key() { return Authc::Octets(kKey.data(), static_cast<int32_t>(kKey.size())); }

// What a keyed, compressing server sends for kRecords records: each frame
// compressed as one message, then the whole enciphered.
std::vector<uint8_t> ServerStream() {
    gs::peers::MppcCompressor compressor;
    Authc::ARCFourSecurity rc4;
    rc4.SetParameter(Key());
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

int Count(lua_State* L) {
    lua_getglobal(L, "count");
    const auto n = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return n;
}

// A peer that only sends what it is told, and a blocking socket connected to it.
struct Wire {
    Wire() : peer(Options()), socket(io) {
        socket.connect(asio::ip::tcp::endpoint(asio::ip::make_address(peer.Address()), peer.Port()));
    }
    static GameServerPeer::Options Options() {
        GameServerPeer::Options o;
        o.replyKeepAlive = false;
        o.echo = false;
        return o;
    }
    GameServerPeer peer;
    asio::io_context io;
    asio::ip::tcp::socket socket;
};

// One round through the manager and the script; seconds, or a negative value on failure.
double OursRound(lua_State* L, const std::vector<uint8_t>& stream) {
    GameServerPeer peer(Wire::Options());
    auto& m = AuthcManager::GetInstance();
    gs::lua::RunChunk(L, "count = 0 connected = false", "=bench");
    m.Connect(AuthcSessionType::Logic, peer.Address(), peer.Port(), true);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!LuaRef::Global(L, "connected").As<bool>().value_or(false) && Clock::now() < deadline) m.Run();
    auto in = std::make_shared<Authc::DecomARC4Scurity>();
    in->SetParameter(Key());
    m.SetInSecurity(m.GetSession(AuthcSessionType::Logic), in);
    if (!peer.WaitAccepted(1)) return -1;
    const auto t0 = Clock::now();
    peer.SendRaw(stream);
    // The frame loop as fast as it goes; a frame that found nothing gives
    // the processor away, as the minimal loop waits in its read.
    for (int seen = 0; seen < kRecords && Clock::now() < deadline;) {
        m.Run();
        const int now = Count(L);
        if (now == seen) std::this_thread::yield();
        seen = now;
    }
    const auto t1 = Clock::now();
    const bool done = Count(L) == kRecords;
    m.Close();
    return done ? Seconds(t0, t1) : -1;
}

// The minimal loop's record: type and data bytes inline after this header.
struct Record {
    int32_t typeLength;
    int32_t dataLength;
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this + 1); }
};
struct View {
    const uint8_t* data;
    int32_t length;
};

// __index of a record; upvalues: "Type", "Data", the record metatable, the view metatable.
int RecordIndex(lua_State* L) {
    if (!lua_getmetatable(L, 1) || !lua_rawequal(L, -1, lua_upvalueindex(3))) return luaL_error(L, "not a record");
    lua_pop(L, 1);
    const auto* r = static_cast<const Record*>(lua_touserdata(L, 1));
    if (lua_rawequal(L, 2, lua_upvalueindex(1))) {
        lua_pushlstring(L, reinterpret_cast<const char*>(r->Bytes()), static_cast<size_t>(r->typeLength));
        return 1;
    }
    if (lua_rawequal(L, 2, lua_upvalueindex(2))) {
        auto* v = static_cast<View*>(lua_newuserdatauv(L, sizeof(View), 1));
        v->data = r->Bytes() + r->typeLength;
        v->length = r->dataLength;
        lua_pushvalue(L, 1);
        lua_setiuservalue(L, -2, 1);
        lua_pushvalue(L, lua_upvalueindex(4));
        lua_setmetatable(L, -2);
        return 1;
    }
    return 0;
}

// __index of a view; upvalues: "Length", the view metatable.
int ViewIndex(lua_State* L) {
    if (!lua_getmetatable(L, 1) || !lua_rawequal(L, -1, lua_upvalueindex(2))) return luaL_error(L, "not a view");
    lua_pop(L, 1);
    if (lua_rawequal(L, 2, lua_upvalueindex(1))) {
        lua_pushinteger(L, static_cast<const View*>(lua_touserdata(L, 1))->length);
        return 1;
    }
    return 0;
}

// The two metatables of the minimal loop, in the registry.
int RecordMetatable(lua_State* L) {
    lua_newtable(L);  // view
    const int view = lua_gettop(L);
    lua_pushliteral(L, "Length");
    lua_pushvalue(L, view);
    lua_pushcclosure(L, &ViewIndex, 2);
    lua_setfield(L, view, "__index");
    lua_newtable(L);  // record
    const int record = lua_gettop(L);
    lua_pushliteral(L, "Type");
    lua_pushliteral(L, "Data");
    lua_pushvalue(L, record);
    lua_pushvalue(L, view);
    lua_pushcclosure(L, &RecordIndex, 4);
    lua_setfield(L, record, "__index");
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
    return ref;
}

// The same bytes through the minimal loop, on this thread.
double MinimalRound(lua_State* L, const std::vector<uint8_t>& stream) {
    Wire wire;
    if (!wire.peer.WaitAccepted(1)) return -1;
    gs::lua::RunChunk(L, "count = 0", "=bench");
    lua_getglobal(L, "LuaProtocolManager");
    lua_getfield(L, -1, "DispatchProtocol");
    const int dispatch = luaL_ref(L, LUA_REGISTRYINDEX);
    const int module = luaL_ref(L, LUA_REGISTRYINDEX);
    const int meta = RecordMetatable(L);

    Authc::DecomARC4Scurity in;
    in.SetParameter(Key());
    // One buffer: an incomplete frame carried over at the front, each read
    // appended behind it and deciphered and decompressed where it lies.
    constexpr int32_t kRead = 64 * 1024;
    Authc::Octets buffer(4 * kRead);
    size_t total = 0;
    const auto t0 = Clock::now();
    wire.peer.SendRaw(stream);
    std::error_code ec;
    while (total < stream.size() && !ec) {
        const int32_t at = buffer.Length();
        if (buffer.Capacity() - at < 2 * kRead) buffer.Resize(2 * buffer.Capacity());
        const size_t n =
            wire.socket.read_some(asio::buffer(buffer.Buffer() + at, static_cast<size_t>(kRead)), ec);
        total += n;
        Authc::Octets block = Authc::Octets::Share(buffer, at, static_cast<int32_t>(n), buffer.Capacity() - at);
        in.Update(block);
        if (block.Buffer() == buffer.Buffer() + at) {
            buffer.Length(at + block.Length());
        } else {
            buffer.Length(at);
            buffer.Insert(block.Buffer(), block.Length());
        }
        const uint8_t* p = buffer.Buffer();
        size_t left = static_cast<size_t>(buffer.Length());
        while (left >= static_cast<size_t>(Authc::Protocol::kHeaderBytes)) {
            const auto typeLength = static_cast<int32_t>(p[0] << 8 | p[1]);
            if (left < static_cast<size_t>(Authc::Protocol::kHeaderBytes + typeLength)) break;
            const uint8_t* q = p + 2 + typeLength;
            const auto dataLength = static_cast<int32_t>(uint32_t{q[0]} << 24 | uint32_t{q[1]} << 16 |
                                                         uint32_t{q[2]} << 8 | q[3]);
            const size_t frame = static_cast<size_t>(Authc::Protocol::kHeaderBytes + typeLength + dataLength);
            if (left < frame) break;
            lua_rawgeti(L, LUA_REGISTRYINDEX, dispatch);
            lua_rawgeti(L, LUA_REGISTRYINDEX, module);
            auto* r = static_cast<Record*>(lua_newuserdatauv(L, sizeof(Record) + typeLength + dataLength, 0));
            r->typeLength = typeLength;
            r->dataLength = dataLength;
            auto* bytes = reinterpret_cast<uint8_t*>(r + 1);
            std::memcpy(bytes, p + 2, static_cast<size_t>(typeLength));
            std::memcpy(bytes + typeLength, q + 4, static_cast<size_t>(dataLength));
            lua_rawgeti(L, LUA_REGISTRYINDEX, meta);
            lua_setmetatable(L, -2);
            if (lua_pcall(L, 2, 0, 0) != LUA_OK) {
                std::printf("minimal loop: %s\n", lua_tostring(L, -1));
                return -1;
            }
            p += frame;
            left -= frame;
        }
        std::memmove(buffer.Buffer(), p, left);
        buffer.Length(static_cast<int32_t>(left));
    }
    const auto t1 = Clock::now();
    for (const int ref : {dispatch, module, meta}) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    return Count(L) == kRecords ? Seconds(t0, t1) : -1;
}

// The same bytes read by a bare Asio loop.
double BareReadRound(const std::vector<uint8_t>& stream) {
    Wire wire;
    if (!wire.peer.WaitAccepted(1)) return -1;
    std::vector<uint8_t> buffer(64 * 1024);
    size_t total = 0;
    const auto t0 = Clock::now();
    wire.peer.SendRaw(stream);
    std::error_code ec;
    while (total < stream.size() && !ec) total += wire.socket.read_some(asio::buffer(buffer), ec);
    return total == stream.size() ? Seconds(t0, Clock::now()) : -1;
}

struct Spread {
    double min, median, max;
};
Spread SpreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

// A connected session keyed both ways, with nothing to do. The server side
// is a bare listening socket (the kernel completes the handshake without an
// accept), so that nothing but the session allocates meanwhile.
Authc::Session::Ptr IdleKeyedSession(Authc::SocketThreads& threads, uint16_t port) {
    auto session = Authc::Session::Create(threads.Context(), asio::ip::make_address("127.0.0.1"), port);
    session->SetupKeepAlive(Authc::Protocol::KeepAlive(), 10000);
    auto out = std::make_shared<Authc::ARCFourSecurity>();
    out->SetParameter(Key());
    auto in = std::make_shared<Authc::DecomARC4Scurity>();
    in->SetParameter(Key());
    session->OutSecurity(out);
    session->InSecurity(in);
    session->Connect();
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!session->Connected() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return session;
}

// The heap one more such session holds, averaged over several: a first one
// has paid for what the event loop makes once for all sessions, and the
// allocator's caches (a few blocks) spread thin.
size_t IdleKeyedSessionHeap() {
    constexpr size_t kSessions = 16;
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    Authc::SocketThreads threads(1);
    const auto first = IdleKeyedSession(threads, acceptor.local_endpoint().port());
    std::vector<Authc::Session::Ptr> more;
    more.reserve(kSessions);
    const size_t before = mallinfo2().uordblks;
    for (size_t i = 0; i < kSessions; ++i) more.push_back(IdleKeyedSession(threads, acceptor.local_endpoint().port()));
    const size_t after = mallinfo2().uordblks;
    threads.Stop();
    return after > before ? (after - before) / kSessions : 0;
}

}  // namespace

int main() {
    static char dataDir[] = "/tmp/gs-bench-XXXXXX";
    if (mkdtemp(dataDir)) gs::Application::SetPersistentDataDir(dataDir);

    const std::vector<uint8_t> stream = ServerStream();
    gs::lua::LuaState L;
    gs::RegisterNet(L);
    gs::lua::RunChunk(L, kScript, "=bench");

    // Each round starts from a collected heap, so no round pays for the
    // garbage of the one before.
    const auto collected = [&](auto f) {
        lua_gc(L, LUA_GCCOLLECT);
        return f();
    };
    const auto ours = [&] { return collected([&] { return OursRound(L, stream); }); };
    const auto minimal = [&] { return collected([&] { return MinimalRound(L, stream); }); };
    ours();
    minimal();  // warm both
    std::vector<double> oursTimes, minimalTimes, bareTimes, ratios;
    for (int i = 0; i < kRounds; ++i) {
        double o = 0, m = 0;
        if (i % 2 == 0) {
            m = minimal();
            o = ours();
        } else {
            o = ours();
            m = minimal();
        }
        const double b = BareReadRound(stream);
        if (o <= 0 || m <= 0 || b <= 0) {
            std::printf("round %d failed\n", i);
            return 1;
        }
        oursTimes.push_back(o);
        minimalTimes.push_back(m);
        bareTimes.push_back(b);
        ratios.push_back(m / o);
    }
    const auto rate = [](const std::vector<double>& times) { return kRecords / SpreadOf(times).median; };
    std::printf("stream: %d records of %d bytes, %zu bytes on the wire (RC4 + MPPC), %d rounds\n", kRecords, kPayload,
                stream.size(), kRounds);
    std::printf("through Run to Lua DispatchProtocol:        %.0f records/s (median)\n", rate(oursTimes));
    std::printf("minimal loop (read, RC4, MPPC, cut, Lua):   %.0f records/s\n", rate(minimalTimes));
    std::printf("bare Asio read loop, same bytes (for information): %.0f records/s\n", rate(bareTimes));
    const Spread r = SpreadOf(ratios);
    std::printf("ratio records to Lua / minimal loop = %.3f (min %.3f, max %.3f)  (goal >= 0.90: %s)\n", r.median,
                r.min, r.max, r.median >= 0.9 ? "met" : "NOT met");
    AuthcManager::ResetForTests();
    const size_t idle = IdleKeyedSessionHeap();
    std::printf("heap held by one idle keyed session: %zu bytes  (goal < 16384: %s)\n", idle,
                idle < 16384 ? "met" : "NOT met");
    return 0;
}
