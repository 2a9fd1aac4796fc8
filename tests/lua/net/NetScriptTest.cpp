/*
 * Drives the network bindings from Lua against a local peer and checks what reaches the script,
 * the error sink, the log and the peer. Connections and records are handled on the socket side and
 * reach the functions of the global LuaProtocolManager when the test calls Run() on the
 * AuthcManager singleton, so tests poll it up to a deadline. Each test has its own Lua state, but
 * the manager is shared by the process and must be reset before that state closes. The tests of
 * Proto, of failed reads and of the manager's records need no peer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "net/AuthcManager.h"
#include "net/LuaProtocolPort.h"
#include "net/wrap_Net.h"
#include "peers/GameServerPeer.h"
#include "scripting/lua/Binding.h"
#include "shell/LogManager.h"
#include "support/TestSupport.h"

using Authc::AuthcManager;
using gs::lua::LuaRef;
using gs::peers::GameServerPeer;

namespace {

class NetScriptTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A function static, so the directory lasts until the process ends and not just for this
        // call.
        static gs::test::TempDir data;
        gs::Application::SetPersistentDataDir(data.str());
    }
    NetScriptTest() {
        // Errors raised in script functions that C++ calls have no caller to return to; they are
        // gathered here for the tests to read.
        gs::lua::SetErrorSink(L, [this](const std::string& e) { errors.push_back(e); });
        gs::RegisterNet(L);
    }
    // Sessions the scripts were handed die with the state, and their sockets
    // need the manager's socket loop: collect them first. The manager holds
    // references into this state: it goes before the state.
    ~NetScriptTest() override {
        lua_gc(L, LUA_GCCOLLECT);
        AuthcManager::ResetForTests();
    }

    // The '=' makes Lua use the rest as the chunk's name unchanged, so messages start with "test:"
    // and the line within the code passed in.
    bool Run(const std::string& code) { return gs::lua::RunChunk(L, code, "=test").has_value(); }
    bool RunFile(const std::string& name) {
        return Run(gs::test::ReadFile(gs::test::SourceDir() / "tests/lua/net" / name));
    }
    // Throws when the global is not a list of strings, so a missing list fails the test and is not
    // taken for an empty one.
    std::vector<std::string> Events() { return LuaRef::Global(L, "events").As<std::vector<std::string>>().value(); }
    std::string LogText() { return gs::test::ReadFile(gs::LogManager::GetInstance().GetPath()); }

    // Frames until the script's global `name` is set, at most ten seconds.
    bool RunFramesUntil(const char* name) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The global is looked at before the clock and before a frame, so one that is already set
        // returns true with no frame run. Only nil counts as unset: a global holding false ends
        // the wait too.
        while (LuaRef::Global(L, name).IsNil()) {
            if (std::chrono::steady_clock::now() > end) return false;
            AuthcManager::GetInstance().Run();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Runs `setup`, then a LuaProtocolManager that sets `connected` and whose
    // DispatchProtocol(self, p) runs `dispatch`.
    bool DefineManager(const std::string& setup, const std::string& dispatch) {
        // The text of dispatch becomes the function's body, so it can use self, p and the globals
        // made by setup. OnDisconnet is spelled as the C++ side looks it up; another spelling
        // would leave it uncalled.
        return Run(setup + R"(
            LuaProtocolManager = {}
            function LuaProtocolManager:OnConnected(k) connected = true end
            function LuaProtocolManager:OnDisconnet(t) end
            function LuaProtocolManager:ExceptionProcess(e) end
            function LuaProtocolManager:DispatchProtocol(p) )" + dispatch + " end");
    }
    // A peer that sends only what it is told.
    static GameServerPeer::Options QuietPeer() {
        GameServerPeer::Options o;
        // With echo and keep-alive replies off, the records a script counts are just those the
        // test sent.
        o.echo = false;
        o.replyKeepAlive = false;
        return o;
    }
    // Connects the manager's Logic session to peer; true once the script has heard of it.
    bool ConnectTo(GameServerPeer& peer) {
        AuthcManager::GetInstance().Connect(Authc::AuthcSessionType::Logic, peer.Address(), peer.Port(), true);
        // Both ends must be ready before a test sends from the peer: the script hears of the
        // connection in a frame, the peer accepts it on its own. Nothing clears connected, so a
        // second use in one state would not wait for the script again.
        return RunFramesUntil("connected") && peer.WaitAccepted(1);
    }

    gs::lua::LuaState L;
    std::vector<std::string> errors;
};

TEST_F(NetScriptTest, KeysRc4BothWaysAndParsesTheCompressedReply) {
    GameServerPeer peer;
    ASSERT_TRUE(RunFile("net_roundtrip.lua")) << (errors.empty() ? "" : errors[0]);

    // A host that is no name: one ExceptionProcess with the table of code and message.
    ASSERT_TRUE(Run("connect('', 1)")) << (errors.empty() ? "" : errors[0]);
    // One frame is enough, since an empty host is refused inside connect and leaves nothing to
    // wait for.
    AuthcManager::GetInstance().Run();
    EXPECT_EQ(Events(), (std::vector<std::string>{"error -1 host name is empty"}));

    ASSERT_TRUE(Run("events = {} connect('" + peer.Address() + "', " + std::to_string(peer.Port()) + ")"));
    ASSERT_TRUE(RunFramesUntil("reply")) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_EQ(Events(), (std::vector<std::string>{"connected 0", "dispatch Peer.KeyAck", "dispatch Game.Hello"}));
    // The reply mixes strings and numbers, so its values are spread over globals and each is read
    // as its own type.
    ASSERT_TRUE(Run("r1, r2, r3, r4, r5 = table.unpack(reply)"));
    // Five letters but six bytes, as the accented one takes two in UTF-8. The escape \xA9 ends
    // only because 'l' is no hex digit; a letter from a to f there would become part of it.
    EXPECT_EQ(LuaRef::Global(L, "r1").As<std::string>(), "h\xC3\xA9llo");
    EXPECT_EQ(LuaRef::Global(L, "r2").As<int>(), 300);
    EXPECT_EQ(LuaRef::Global(L, "r3").As<int>(), -2);
    EXPECT_EQ(LuaRef::Global(L, "r4").As<int>(), 600);
    EXPECT_NE(LuaRef::Global(L, "r5").As<std::string>()->find("UnmarshalInt32"), std::string::npos);

    // The peer read the record deciphered, byte for byte as the script wrote it.
    const auto records = peer.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Type(), "Game.Hello");
    // The sum is 616 bytes, so an extra or lost byte shows even when the values still read back
    // well.
    EXPECT_EQ(records[1].Data().Length(), 2 + 6 + 2 + 4 + 2 + 600);
}

TEST_F(NetScriptTest, ProtoHoldsScriptValuesAndSharesItsContainers) {
    // Indexes start at 1. The list grows to 7, "seven", t; the insert puts 0.5 in front; false is
    // then added and 0.5 becomes 1.5 through p.Data, giving 1.5, 7, "seven", t, false. Setting
    // "gone" to nil removes the key, which leaves two entries. Cmd takes 65535 and refuses 65536.
    ASSERT_TRUE(Run(R"(
        local d = Net.Proto.getNewDictionary()
        local items = Net.Proto.getNewList()
        local t = { 1 }
        items:Add(7) items:Add("seven") items:Add(t) items:Insert(1, 0.5)
        d:Set("items", items) d:Set("ok", true) d:Set("gone", 1) d:Set("gone", nil)
        local p = Net.Proto(513, d)
        items:Add(false)                       -- shared, not copied
        p.Data:Get("items"):Set(1, 1.5)        -- and shared through every handle
        p.Cmd = 65535
        local q = Net.Proto()
        got = { p.Cmd, q.Cmd, q.Data.Count, p.Data.Count, p.Data:ContainsKey("gone"),
                items.Count, items:Get(1), math.type(items:Get(2)), items:Get(3), items:Get(4) == t,
                items:Get(5), p.Data:Get("ok"), #items:ToTable(), p.Data:ToTable().ok }
        local ok, err = pcall(function() return items:Get(6) end)
        got[#got + 1] = err
        ok, err = pcall(function() p.Cmd = 65536 end)
        got[#got + 1] = ok
    )")) << (errors.empty() ? "" : errors[0]);
    // Turned into text because a vector of strings cannot take the mixed values. The bound is the
    // number of entries, 14 from the table and two added after it.
    ASSERT_TRUE(Run("g = {} for i = 1, 16 do g[i] = tostring(got[i]) end"));
    const auto got = LuaRef::Global(L, "g").As<std::vector<std::string>>().value();
    // Entry 14 is compared with itself to keep the list whole; its message carries a script
    // position, so only the part that matters is checked below.
    EXPECT_EQ(got, (std::vector<std::string>{"65535", "0", "0", "2", "false", "5", "1.5", "integer", "seven", "true",
                                             "false", "true", "5", "true", got[14], "false"}));
    EXPECT_NE(got[14].find("index 6 outside 1..5"), std::string::npos) << got[14];
}

TEST_F(NetScriptTest, RecordsAScriptKeepsOutliveTheirBatchAndLaterReceives) {
    // The record and its data are kept as two handles, as each has to keep the bytes alive by
    // itself.
    ASSERT_TRUE(DefineManager("kept = {}", "kept[#kept + 1] = { p, p.Data }"));
    GameServerPeer peer(QuietPeer());
    ASSERT_TRUE(ConnectTo(peer));
    auto& m = AuthcManager::GetInstance();
    constexpr int kBatches = 4, kEach = 50;
    for (int b = 0; b < kBatches; ++b) {
        for (int i = 0; i < kEach; ++i) {
            // Numbers run on across batches: batch 2, record 7 is 2 * 50 + 7, so "R107" with
            // "payload 107".
            const std::string n = std::to_string(b * kEach + i);
            peer.Send(Authc::Protocol("R" + n, AuthcManager::StringToOctets("payload " + n)));
        }
        const std::string want = std::to_string((b + 1) * kEach);
        // Cleared for each batch, since the value left by the one before would end the wait at
        // once. It is set here already if all the records are in.
        ASSERT_TRUE(Run("done = nil if #kept == " + want + " then done = true end"));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!LuaRef::Global(L, "done").As<bool>().value_or(false) && std::chrono::steady_clock::now() < end) {
            m.Run();
            ASSERT_TRUE(Run("if #kept == " + want + " then done = true end"));
        }
        lua_gc(L, LUA_GCCOLLECT);  // whatever nothing refers to goes now
    }
    // Lua counts from 1 and the names from 0, hence i - 1. Mismatches are collected as text, so
    // that a failure shows which records changed and what they hold now.
    ASSERT_TRUE(Run(R"(
        bad = {}
        for i, k in ipairs(kept) do
            local n = tostring(i - 1)
            local text = AuthcManager.OctetsToString(k[2])
            if k[1].Type ~= "R" .. n or text ~= "payload " .. n or k[1].Data.Length ~= #text then
                bad[#bad + 1] = n .. ": " .. k[1].Type .. " " .. text
            end
        end
        count = #kept
    )")) << (errors.empty() ? "" : errors[0]);
    // Also catches a wait above that ran out of time, which is not checked there: fewer than 200
    // records would be kept.
    EXPECT_EQ(LuaRef::Global(L, "count").As<int>(), kBatches * kEach);
    EXPECT_EQ(LuaRef::Global(L, "bad").As<std::vector<std::string>>().value(), std::vector<std::string>{});
    EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(NetScriptTest, AFailingRecordIsReportedAndTheRestOfItsBatchStillArrives) {
    // The name is stored before the error is raised, so seen gets all eight records while every
    // second one fails: R1, R3, R5 and R7.
    ASSERT_TRUE(DefineManager("seen = {}", R"(
        seen[#seen + 1] = p.Type
        if #seen % 2 == 0 then error("bad record " .. p.Type) end
    )"));
    GameServerPeer peer(QuietPeer());
    ASSERT_TRUE(ConnectTo(peer));
    auto& m = AuthcManager::GetInstance();
    // One write, so that the records come in few receives and are delivered in a row.
    std::vector<uint8_t> stream;
    std::vector<std::string> want;
    for (int i = 0; i < 8; ++i) {
        want.push_back("R" + std::to_string(i));
        // Only Length() bytes of the buffer belong to the record, so the range ends there.
        const Authc::Octets frame = Authc::Protocol(want.back(), AuthcManager::StringToOctets("x")).Encode();
        stream.insert(stream.end(), frame.Buffer(), frame.Buffer() + frame.Length());
    }
    peer.SendRaw(stream);
    // Taken once before the deliveries, so that even one leftover value from a failing call shows
    // in the loop.
    const int top = lua_gettop(L);
    ASSERT_TRUE(Run("done = nil if #seen == 8 then done = true end"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!LuaRef::Global(L, "done").As<bool>().value_or(false) && std::chrono::steady_clock::now() < end) {
        m.Run();
        EXPECT_EQ(lua_gettop(L), top) << "a delivery leaves the stack as it found it";
        ASSERT_TRUE(Run("if #seen == 8 then done = true end"));
    }
    EXPECT_EQ(LuaRef::Global(L, "seen").As<std::vector<std::string>>().value(), want);
    ASSERT_EQ(errors.size(), 4u);
    for (size_t i = 0; i < errors.size(); ++i) {
        // The errors keep the order of the records: i = 0 is R1 and i = 3 is R7.
        EXPECT_NE(errors[i].find("bad record R" + std::to_string(2 * i + 1)), std::string::npos) << errors[i];
        // A traceback can only be had while the failed call is still on the stack, so it has to be
        // taken by pcall's message handler and not after the call returned.
        EXPECT_NE(errors[i].find("stack traceback"), std::string::npos) << errors[i];
    }
}

TEST_F(NetScriptTest, ABatchGoesWithTheLastRecordOfItThatScriptsHold) {
    ASSERT_TRUE(Run("LuaProtocolManager = { DispatchProtocol = function(self, p) last = p end }"));
    // Weak pointers to void can watch a batch without being one of its owners.
    std::weak_ptr<void> first, second;
    {
        Authc::LuaProtocolPort port(L);
        for (std::weak_ptr<void>* watch : {&first, &second}) {
            // The local owner ends with each pass, so afterwards a batch lives only through the
            // port or through a record that Lua holds. The second pass overwrites last, which
            // frees the script's hold on the first batch.
            auto batch = std::make_shared<std::vector<Authc::Protocol>>(1, Authc::Protocol("R", Authc::Octets()));
            *watch = batch;
            port.DispatchFromBatch(batch->front(), batch);
        }
        ASSERT_TRUE(Run("last = nil"));
        // Userdata with a finalizer outlives the collection that runs it; the second collection
        // frees what the first one left.
        lua_gc(L, LUA_GCCOLLECT);
        lua_gc(L, LUA_GCCOLLECT);
        EXPECT_TRUE(first.expired());    // no longer the port's, and no record of it is held
        EXPECT_FALSE(second.expired());  // the port's until the next batch
    }
    // The port is gone now, and with it the last owner of the second batch.
    lua_gc(L, LUA_GCCOLLECT);
    lua_gc(L, LUA_GCCOLLECT);
    EXPECT_TRUE(second.expired());
}

TEST_F(NetScriptTest, MissingTableOrFunctionsAreNamedOnceAndSkipped) {
    struct Case {
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        {"LuaProtocolManager = nil", "no global table \"LuaProtocolManager\""},
        {"LuaProtocolManager = { DispatchProtocol = function() end, ExceptionProcess = function() end }",
         "\"LuaProtocolManager\" has no OnConnected, OnDisconnet; those calls are skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A fresh manager for each case, because what is missing is named once and the second case
        // would otherwise find that already done.
        AuthcManager::ResetForTests();
        ASSERT_TRUE(Run(c.script));
        GameServerPeer peer;
        AuthcManager::GetInstance().Connect(Authc::AuthcSessionType::Logic, peer.Address(), peer.Port(), true);
        ASSERT_TRUE(peer.WaitAccepted(1));
        peer.CloseConnections();  // a disconnection and an error for the scripts that are not there
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits without running frames until the session has left the manager, so that the single
        // Run() below has the connection and its end to deliver together.
        while (AuthcManager::GetInstance().GetSession(Authc::AuthcSessionType::Logic) &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        AuthcManager::GetInstance().Run();
        EXPECT_NE(LogText().find(c.line), std::string::npos) << LogText();
        // Missing functions go to the log only; the error sink is for script code that ran and
        // failed.
        EXPECT_TRUE(errors.empty()) << errors[0];
    }
}

// A failed read raises exactly its own text, after Lua's position when a
// script line called it; other failures name the operation once.
TEST_F(NetScriptTest, FailedReadsRaiseTheirOwnText) {
    // Functions given straight to pcall have no script line as their caller, so their text stands
    // alone; the wrapped call gets "test:5: ", as the chunk's first line is the empty one after
    // the bracket. A line added above it changes that number. Failed reads leave the position
    // alone, which is why the fourth text still says _pos = 0.
    ASSERT_TRUE(Run(R"(
        local s = Authc.OctetsStream(Authc.Octets("\1\2\3", 3))
        local texts = {}
        texts[1] = select(2, pcall(s.UnmarshalByteArray, s, 0))
        texts[2] = select(2, pcall(function() return s:UnmarshalInt32() end))
        texts[3] = select(2, pcall(s.UncompactUInt32, Authc.OctetsStream()))
        texts[4] = select(2, pcall(s.UnmarshalOctets, s, 9))
        texts[5] = tostring(MarshalException("UnmarshalByte").Message)
        texts[6] = select(2, pcall(s.UnmarshalByteArray, s, "x"))
        got = texts
    )")) << (errors.empty() ? "" : errors[0]);
    const auto got = LuaRef::Global(L, "got").As<std::vector<std::string>>().value();
    EXPECT_EQ(got, (std::vector<std::string>{
                       "UnmarshalByteArray _pos = 0, length = 0, _data.Length = 3",
                       "test:5: UnmarshalInt32",
                       "UncompactUInt32 1",
                       "UnmarshalOctets _pos = 0, length = 9, _data.Length = 3",
                       "UnmarshalByte",
                       "bad argument #2 to 'Authc.OctetsStream.UnmarshalByteArray' (number expected, got string)",
                   }));
}

// The manager's records and its session factory, as scripts reach them.
TEST_F(NetScriptTest, ManagerRecordsClientAndDecompressor) {
    // No frame is run here: the script's own call of ExceptionProcess reaches the table directly.
    // The joined strings also show that the numbers are Lua integers, since a float would appear
    // as "1.0" or "8192.0".
    ASSERT_TRUE(Run(R"(
        LuaProtocolManager = { ExceptionProcess = function(self, e) seen = e.code .. " " .. e.message end }
        local m = AuthcManager.GetInstance()
        m:ExceptionProcess(AuthcException(7, "refused"))
        local client = m.mAuthcClient
        noSession = client:CreateSession("", 1) == nil
        dns = EErrors.DNS == 2 and Authc.EErrors == EErrors and AuthcClient == Authc.AuthcClient
        local o = Authc.Octets("\x61\x62\x63\xF0\x00", 5)
        local d = Authc.MPPCDecompress()
        inflated = AuthcManager.OctetsToString(d:Update(o)) .. " " .. Authc.MPPCDecompress.MPPC_HIST_LEN
        local pkg = ProtocolPackage(AuthcSessionType.Battle, Authc.Protocol())
        kinds = pkg.ast .. " " .. DisconnectNotice(0, "Str_player_offline_error").failType
    )")) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(LuaRef::Global(L, "seen").As<std::string>(), "7 refused");
    // A global that is no boolean counts as false, so a line the script never reached fails the
    // check.
    EXPECT_TRUE(LuaRef::Global(L, "noSession").As<bool>().value_or(false));
    EXPECT_TRUE(LuaRef::Global(L, "dns").As<bool>().value_or(false));
    EXPECT_EQ(LuaRef::Global(L, "inflated").As<std::string>(), "abc 8192");
    EXPECT_EQ(LuaRef::Global(L, "kinds").As<std::string>(), "1 Str_player_offline_error");
}

}  // namespace
