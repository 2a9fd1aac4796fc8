/*
 * Forwards network reports to the functions of one global Lua table. The constructor looks the
 * table and its functions up once, and a reference left empty there makes the matching method do
 * nothing. Single reports each go through gs::lua::Call. Records of a batch take a cheaper path:
 * BeginRecords pushes a message handler and a holder slot, DispatchFromBatch calls above them, and
 * EndRecords cuts the stack back. The registry keeps the current batch's holder from one such
 * bracket to the next.
 */
#include "net/LuaProtocolPort.h"

#include <string>
#include <utility>
#include <vector>

#include "scripting/lua/Binding.h"
#include "shell/LogManager.h"

namespace Authc {

using gs::lua::LuaRef;

namespace {

// A new table with one or two fields, held while it is passed.
LuaRef NewTable(lua_State* L, const char* key, const std::string& value) {
    lua_createtable(L, 0, 1);
    lua_pushlstring(L, value.data(), value.size());
    lua_setfield(L, -2, key);
    // FromStack leaves the table on the stack, so the pop after it brings the stack back to its
    // height on entry.
    LuaRef t = LuaRef::FromStack(L, -1);
    lua_pop(L, 1);
    return t;
}

}  // namespace

LuaProtocolPort::LuaProtocolPort(lua_State* L) : mLuaEnv(L) {
    mLuaModule = LuaRef::Global(L, TableName);
    if (!mLuaModule.IsTable()) {
        mLuaModule.Reset();
        gs::LogManager::GetInstance().LogError(std::string("network: no global table \"") + TableName +
                                               "\"; connections, disconnections, records and errors do not "
                                               "reach the scripts");
        return;
    }
    std::vector<std::string> missing;
    // Returns an empty reference for a field that is not a function and notes its name, so that
    // all the gaps go into a single log line.
    auto function = [&](const char* name) {
        LuaRef f = mLuaModule.Get(name);
        if (f.IsFunction()) return f;
        missing.push_back(name);
        return LuaRef();
    };
    mOnConnected = function("OnConnected");
    mOnDisconnect = function("OnDisconnet");
    mDispatchProtocol = function("DispatchProtocol");
    mExceptionProcess = function("ExceptionProcess");
    if (!missing.empty()) {
        std::string names;
        for (const auto& n : missing) names += (names.empty() ? "" : ", ") + n;
        gs::LogManager::GetInstance().LogError(std::string("network: \"") + TableName + "\" has no " + names +
                                               "; those calls are skipped");
    }
}

void LuaProtocolPort::OnConnected(AuthcSessionType ast) {
    if (mOnConnected) gs::lua::Call(mLuaEnv, mOnConnected, mLuaModule, ast);
}

void LuaProtocolPort::OnDisconnet(const std::string& failType) {
    if (mOnDisconnect) gs::lua::Call(mLuaEnv, mOnDisconnect, mLuaModule, NewTable(mLuaEnv, "failType", failType));
}

void LuaProtocolPort::DispatchProtocol(Protocol pro) {
    if (mDispatchProtocol) gs::lua::Call(mLuaEnv, mDispatchProtocol, mLuaModule, std::move(pro));
}

LuaProtocolPort::~LuaProtocolPort() {
    if (lua_State* L = mLuaModule.State()) {
        // A nil value removes the registry entry. Left in place, it would also be found by a later
        // port created at the same address.
        lua_pushnil(L);
        lua_rawsetp(L, LUA_REGISTRYINDEX, this);
    }
}

void LuaProtocolPort::BeginRecords() {
    lua_State* L = mLuaEnv;
    // Room for the handler, the holder, and a call's function, table and record.
    if (!mDispatchProtocol || mHandler || !lua_checkstack(L, 5)) return;
    // An absolute index, valid however much a call pushes above it. With 3 values on the stack the
    // handler is at 4 and the holder at 5.
    mHandler = lua_gettop(L) + 1;
    gs::lua::PushMessageHandler(L);
    // Before the first batch this pushes nil, which still fills the holder slot that
    // DispatchFromBatch replaces.
    lua_rawgetp(L, LUA_REGISTRYINDEX, this);
}

void LuaProtocolPort::EndRecords() {
    if (!mHandler) return;
    // Removes the handler, the holder and whatever lies above them. mBatch stays set, because the
    // registry still has its holder for the next BeginRecords.
    lua_settop(mLuaEnv, mHandler - 1);
    mHandler = 0;
}

void LuaProtocolPort::DispatchFromBatch(Protocol& pro, const std::shared_ptr<void>& batch) {
    if (!mDispatchProtocol) return;
    // Outside a bracket the record gets one of its own: the inner call finds mHandler set, so the
    // recursion is one level deep. If BeginRecords could not make room on the stack, the record is
    // not delivered.
    if (!mHandler) {
        BeginRecords();
        if (!mHandler) return;
        DispatchFromBatch(pro, batch);
        EndRecords();
        return;
    }
    lua_State* L = mLuaEnv;
    const int holder = mHandler + 1;
    if (batch.get() != mBatch) {
        gs::lua::PushHolder(L, batch);
        // The copy goes to the registry and the original moves down into the holder slot, so the
        // stack ends at the height it had before.
        lua_pushvalue(L, -1);
        lua_rawsetp(L, LUA_REGISTRYINDEX, this);
        lua_replace(L, holder);
        mBatch = batch.get();
    }
    gs::lua::CallWithHandler(L, mHandler, mDispatchProtocol, mLuaModule, gs::lua::Lent<Protocol>{pro, holder});
}

void LuaProtocolPort::ExceptionProcess(const AuthcException& e) {
    if (!mExceptionProcess) return;
    LuaRef t = NewTable(mLuaEnv, "message", e.message);
    t.Set("code", static_cast<lua_Integer>(e.code));
    gs::lua::Call(mLuaEnv, mExceptionProcess, mLuaModule, t);
}

}  // namespace Authc
