#pragma once
// The script surface of the network classes: one registration function per
// wrap_*.cpp file, and RegisterNet, which runs them all in dependency order.
#include <lua.hpp>

#include "scripting/lua/Glue.h"

namespace gs {

// For Update and Final, which hand back the very Octets they were given (the
// argument after the object), as the transforms do.
inline lua::Pushed PushSecondArgument(lua_State* L) {
    lua_pushvalue(L, 2);
    return {1};
}

void RegisterOctets(lua_State* L);
void RegisterOctetsStream(lua_State* L);
void RegisterProtocol(lua_State* L);
// Net.Proto and the list and dictionary handles its values use.
void RegisterProto(lua_State* L);
void RegisterSecurity(lua_State* L);
void RegisterARCFourSecurity(lua_State* L);
void RegisterDecomARC4Scurity(lua_State* L);
void RegisterMPPCDecompress(lua_State* L);
// Authc.Session and EErrors.
void RegisterSession(lua_State* L);
void RegisterAuthcClient(lua_State* L);
// With its queue records (ProtocolPackage, AuthcException, DisconnectNotice).
// Also installs the port that makes AuthcManager deliver to the global table
// "LuaProtocolManager" of L.
void RegisterAuthcManager(lua_State* L);

// Everything above, bases before the classes that use them.
void RegisterNet(lua_State* L);

}  // namespace gs
