#pragma once
// The script surface of the network classes: one registration function per
// wrap_*.cpp file, and RegisterNet, which runs them all in dependency order.
#include <lua.hpp>

namespace gs {

void RegisterOctets(lua_State* L);
void RegisterOctetsStream(lua_State* L);
void RegisterProtocol(lua_State* L);
// Net.Proto and the list and dictionary handles its values use.
void RegisterProto(lua_State* L);
void RegisterSecurity(lua_State* L);
void RegisterARCFourSecurity(lua_State* L);
void RegisterDecomARC4Scurity(lua_State* L);
void RegisterSession(lua_State* L);
// Also installs the port that makes AuthcManager deliver to the global table
// "LuaProtocolManager" of L.
void RegisterAuthcManager(lua_State* L);

// Everything above, bases before the classes that use them.
void RegisterNet(lua_State* L);

}  // namespace gs
