// A C++ method called from Lua through the binding (stream:MarshalInt32(i))
// beside a tuned hand-written lua_CFunction doing the same work, reached the
// same way: the object's type checked by comparing its metatable with one
// held in an upvalue (the fast idiom; luaL_checkudata looks the name up in
// the registry on every call), the argument by luaL_checkinteger, __index as
// the hand-written binding would set it up. Two pairs: a class without
// properties (__index is a table) and one with properties (__index is a C
// function on both sides).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#include "PairedRatio.h"
#include "scripting/lua/Binding.h"

namespace {

constexpr int kCalls = 2000;

struct Stream {
    std::vector<std::uint8_t> data;
    void MarshalInt32(std::int32_t x) {
        auto u = static_cast<std::uint32_t>(x);
        std::uint8_t b[4] = {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16),
                             static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u)};
        data.insert(data.end(), b, b + 4);
    }
    std::int32_t Length() const { return static_cast<std::int32_t>(data.size()); }
};
struct PropStream : Stream {};

// The object at idx when its metatable is the one at mtIdx (an upvalue).
Stream* CheckStream(lua_State* L, int idx, int mtIdx) {
    void* p = lua_touserdata(L, idx);
    if (p && lua_getmetatable(L, idx)) {
        const bool same = lua_rawequal(L, -1, mtIdx);
        lua_pop(L, 1);
        if (same) return static_cast<Stream*>(p);
    }
    luaL_typeerror(L, idx, "HandStream");
    return nullptr;
}

// Upvalue 1: the metatable of the hand-written streams.
int HandMarshal(lua_State* L) {
    Stream* s = CheckStream(L, 1, lua_upvalueindex(1));
    lua_Integer x = luaL_checkinteger(L, 2);
    s->MarshalInt32(static_cast<std::int32_t>(x));
    return 0;
}
// Upvalues: the method table, the metatable.
int HandPropIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
    if (const char* k = lua_tostring(L, 2); k && std::string_view(k) == "Length") {
        lua_pushinteger(L, CheckStream(L, 1, lua_upvalueindex(2))->Length());
        return 1;
    }
    lua_pushnil(L);
    return 1;
}

struct Fixture {
    gs::lua::LuaState L;
    Stream* bound = nullptr;
    Stream* boundProps = nullptr;
    Stream* hand = nullptr;
    Stream* handProps = nullptr;
    gs::lua::LuaRef loop;
    gs::lua::LuaRef objBound, objBoundProps, objHand, objHandProps;

    Fixture() {
        using gs::lua::ClassBuilder;
        ClassBuilder<Stream>(L, "Bench.Stream").Constructor<void()>().Method("MarshalInt32", &Stream::MarshalInt32);
        ClassBuilder<PropStream>(L, "Bench.PropStream")
            .Constructor<void()>()
            .Method("MarshalInt32", &PropStream::MarshalInt32)
            .Property("Length", &PropStream::Length);

        luaL_newmetatable(L, "HandStream");
        lua_createtable(L, 0, 1);
        lua_pushvalue(L, -2);
        lua_pushcclosure(L, &HandMarshal, 1);
        lua_setfield(L, -2, "MarshalInt32");
        lua_setfield(L, -2, "__index");
        lua_pop(L, 1);
        luaL_newmetatable(L, "HandPropStream");
        lua_createtable(L, 0, 1);
        lua_pushvalue(L, -2);
        lua_pushcclosure(L, &HandMarshal, 1);
        lua_setfield(L, -2, "MarshalInt32");
        lua_pushvalue(L, -2);
        lua_pushcclosure(L, &HandPropIndex, 2);
        lua_setfield(L, -2, "__index");
        lua_pop(L, 1);

        objBound = Make("return Bench.Stream()", &bound);
        objBoundProps = Make("return Bench.PropStream()", &boundProps);
        hand = NewHand("HandStream", objHand);
        handProps = NewHand("HandPropStream", objHandProps);
        loop = gs::lua::RunChunk(L,
                                 "return function(s, n) for i = 1, n do s:MarshalInt32(i) end "
                                 "assert(s.Length == nil or s.Length == 4 * n) end",
                                 "=loop")
                   ->at(0);
    }

    gs::lua::LuaRef Make(const char* code, Stream** out) {
        gs::lua::LuaRef r = gs::lua::RunChunk(L, code, "=make")->at(0);
        r.Push(L);
        *out = static_cast<Stream*>(gs::lua::detail::ToHeader(L, -1)->ptr);
        lua_pop(L, 1);
        return r;
    }
    Stream* NewHand(const char* meta, gs::lua::LuaRef& ref) {
        auto* s = new (lua_newuserdatauv(L, sizeof(Stream), 0)) Stream();
        luaL_setmetatable(L, meta);
        ref = gs::lua::LuaRef::FromStack(L, -1);
        lua_pop(L, 1);
        return s;  // never destroyed: the benchmark's state outlives it by a moment
    }

    void Run(const gs::lua::LuaRef& obj, Stream* s) {
        s->data.clear();
        gs::lua::Call(L, loop, obj, kCalls);
    }
};

Fixture& F() {
    static Fixture f;
    return f;
}

void BM_BoundMethod(benchmark::State& state) {
    for (auto _ : state) F().Run(F().objBound, F().bound);
    state.SetItemsProcessed(state.iterations() * kCalls);
}
void BM_HandMethod(benchmark::State& state) {
    for (auto _ : state) F().Run(F().objHand, F().hand);
    state.SetItemsProcessed(state.iterations() * kCalls);
}
void BM_BoundMethodWithProperties(benchmark::State& state) {
    for (auto _ : state) F().Run(F().objBoundProps, F().boundProps);
    state.SetItemsProcessed(state.iterations() * kCalls);
}
void BM_HandMethodWithProperties(benchmark::State& state) {
    for (auto _ : state) F().Run(F().objHandProps, F().handProps);
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_BoundMethod);
BENCHMARK(BM_HandMethod);
BENCHMARK(BM_BoundMethodWithProperties);
BENCHMARK(BM_HandMethodWithProperties);

}  // namespace

int main(int argc, char** argv) {
    gs::bench::RunBenchmarks(argc, argv);
    Fixture& f = F();
    auto bound = [&] { f.Run(f.objBound, f.bound); };
    auto hand = [&] { f.Run(f.objHand, f.hand); };
    auto boundProps = [&] { f.Run(f.objBoundProps, f.boundProps); };
    auto handProps = [&] { f.Run(f.objHandProps, f.handProps); };
    gs::bench::CheckMethod("the hand-written method", hand);
    gs::bench::PrintTimeRatio("method call, bound / tuned hand-written (no properties)",
                              gs::bench::TimeRatio(bound, hand), 1.1);
    gs::bench::PrintTimeRatio("method call, bound / tuned hand-written (class with properties)",
                              gs::bench::TimeRatio(boundProps, handProps), 1.1);
    return 0;
}
