#pragma once
// LuaProtocolPort: delivers the network manager's reports to the script table
// "LuaProtocolManager", calling its functions "OnConnected", "OnDisconnet",
// "DispatchProtocol" and "ExceptionProcess" with the table itself first.
//
// The table and its functions are read once, when the port is made; later
// changes of the table are not seen. A missing table or function makes its
// calls be skipped, which one error line at construction names. Main thread
// only, like every Lua call; script errors go to the state's error sink.
#include <lua.hpp>

#include <memory>

#include "net/ProtocolScriptPort.h"
#include "scripting/lua/LuaRef.h"

namespace Authc {

class LuaProtocolPort : public ProtocolScriptPort {
public:
    static constexpr const char* TableName = "LuaProtocolManager";

    explicit LuaProtocolPort(lua_State* L);
    // Lets go of the holder of the last batch.
    ~LuaProtocolPort() override;

    // OnConnected(module, ast)
    void OnConnected(AuthcSessionType ast) override;
    // OnDisconnet(module, { failType = failType })
    void OnDisconnet(const std::string& failType) override;
    // DispatchProtocol(module, record); the script reads Type and Data. The
    // record moves into the script's value.
    void DispatchProtocol(Protocol pro) override;
    // The same, the script's value lent from the batch: one Lua holder per
    // batch keeps it, so a record costs no copy and no finaliser of its own.
    void DispatchFromBatch(Protocol& pro, const std::shared_ptr<void>& batch) override;
    // Between these the message handler and the batch's holder stay on the
    // stack, so a record pushes only the call itself.
    void BeginRecords() override;
    void EndRecords() override;
    // ExceptionProcess(module, { code = e.code, message = e.message })
    void ExceptionProcess(const AuthcException& e) override;

private:
    lua_State* mLuaEnv;
    gs::lua::LuaRef mLuaModule;
    gs::lua::LuaRef mOnConnected;
    gs::lua::LuaRef mOnDisconnect;
    gs::lua::LuaRef mDispatchProtocol;
    gs::lua::LuaRef mExceptionProcess;
    // The batch being delivered; its holder is in the registry under this
    // port's address, so replacing it lets the old one go at once.
    const void* mBatch = nullptr;
    // While records are bracketed: the stack index of the message handler,
    // the holder right above it; 0 otherwise.
    int mHandler = 0;
};

}  // namespace Authc
