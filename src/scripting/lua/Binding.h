#pragma once
// Everything a wrap_*.cpp file needs to bind its classes to Lua.
#include "scripting/lua/Callback.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"
#include "scripting/lua/Glue.h"
#include "scripting/lua/LuaCall.h"
#include "scripting/lua/LuaRef.h"
#include "scripting/lua/LuaRuntime.h"
#include "scripting/lua/LuaState.h"
#include "scripting/lua/Stack.h"
#include "scripting/lua/Userdata.h"
