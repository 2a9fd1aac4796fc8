// The engine value types from a script, beside hand-written Lua C API code
// doing the same: reading components (v.x + v.y + v.z) and adding two
// vectors (a + b, one new value each). The component read is also shown
// through the binding's general property path, which the value types skip.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <new>
#include <string>

#include <glm/glm.hpp>

#include "PairedRatio.h"
#include "boot/ScriptSurface.h"
#include "scripting/lua/Binding.h"

namespace {

// Runs small Lua loops over three kinds of vector and compares their times: the engine's Vector3,
// a hand-written userdata, and a plain class bound field by field. Fixture registers the three
// kinds in one Lua state and compiles five loops, which differ in the vector they make and in
// whether they read components or add. The rows and main share that fixture through F(), and a
// timed call enters Lua once for 2,000 passes, so the cost of entering is spread thin.
constexpr int kLoops = 2000;

// The anchor: a bare userdata of three floats with a C __index and __add,
// checked the usual way (luaL_testudata), as a safe hand-written binding does.
int HandIndex(lua_State* L) {
    auto* v = static_cast<glm::vec3*>(luaL_testudata(L, 1, "HandVec3"));
    size_t len = 0;
    const char* k = lua_tolstring(L, 2, &len);
    // A one-letter key from x to z becomes an index by subtraction: 'y' - 'x' is 1, the second
    // float. Any other key, or a value of another type, reads as nil.
    if (v && k && len == 1 && k[0] >= 'x' && k[0] <= 'z') {
        lua_pushnumber(L, (*v)[k[0] - 'x']);
        return 1;
    }
    lua_pushnil(L);
    return 1;
}
// Upvalue 1 of the running C closure must be the HandVec3 metatable, so this may be called only
// from functions pushed with it, as HandAdd and HandMake are.
int HandNew(lua_State* L, const glm::vec3& v) {
    new (lua_newuserdatauv(L, sizeof(glm::vec3), 0)) glm::vec3(v);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_setmetatable(L, -2);
    return 1;
}
int HandAdd(lua_State* L) {
    auto* a = static_cast<glm::vec3*>(luaL_testudata(L, 1, "HandVec3"));
    auto* b = static_cast<glm::vec3*>(luaL_testudata(L, 2, "HandVec3"));
    // Lua calls __add when either operand has it, so v + 1 arrives here with b null; both sides
    // need the test.
    if (!a || !b) return luaL_error(L, "HandVec3 expected");
    return HandNew(L, *a + *b);
}
int HandMake(lua_State* L) {
    return HandNew(L, {static_cast<float>(luaL_checknumber(L, 1)), static_cast<float>(luaL_checknumber(L, 2)),
                       static_cast<float>(luaL_checknumber(L, 3))});
}

// The general path: the same floats as plain fields of a bound class.
struct PlainVec3 {
    // The defaults match the 1, 2, 3 given to the other two kinds, so each read loop adds 6 a pass
    // and ends at 12,000.
    float x = 1, y = 2, z = 3;
};

struct Fixture {
    // Declared before the references so that it is destroyed after them.
    gs::lua::LuaState L;
    gs::lua::LuaRef readValue, readHand, readPlain, addValue, addHand;

    Fixture() {
        gs::RegisterScriptSurface(L);
        gs::lua::ClassBuilder<PlainVec3>(L, "PlainVec3")
            .Constructor<void()>()
            .Field("x", &PlainVec3::x)
            .Field("y", &PlainVec3::y)
            .Field("z", &PlainVec3::z);
        luaL_newmetatable(L, "HandVec3");
        lua_pushcfunction(L, &HandIndex);
        lua_setfield(L, -2, "__index");
        // The copy becomes HandAdd's upvalue and the original stays on the stack for HandMake,
        // whose closure consumes it. The stack is then level again, and the registry still holds
        // the metatable for luaL_testudata.
        lua_pushvalue(L, -1);
        lua_pushcclosure(L, &HandAdd, 1);
        lua_setfield(L, -2, "__add");
        lua_pushcclosure(L, &HandMake, 1);
        lua_setglobal(L, "HandVec3");

        readValue = Loop("Vector3(1, 2, 3)", "s = s + v.x + v.y + v.z");
        readHand = Loop("HandVec3(1, 2, 3)", "s = s + v.x + v.y + v.z");
        readPlain = Loop("PlainVec3()", "s = s + v.x + v.y + v.z");
        addValue = Loop("Vector3(1, 2, 3)", "w = v + v");
        addHand = Loop("HandVec3(1, 2, 3)", "w = v + v");
    }
    // The vector is made once, outside the returned function, so making it is not timed. The sums
    // of the add loops go to a local and become garbage on the next pass, so collecting them is
    // part of the time.
    gs::lua::LuaRef Loop(const std::string& make, const std::string& body) {
        std::string code = "local v = " + make + " return function(n) local s, w = 0 for i = 1, n do " + body +
                           " end return s end";
        return gs::lua::RunChunk(L, code, "=loop")->at(0);
    }
    void Run(const gs::lua::LuaRef& loop) { gs::lua::Call(L, loop, kLoops); }
};

Fixture& F() {
    static Fixture f;
    return f;
}

void BM_Vector3ComponentRead(benchmark::State& state) {
    for (auto _ : state) F().Run(F().readValue);
    // Three component reads a pass make 6,000 items per iteration; the add rows count 2,000.
    state.SetItemsProcessed(state.iterations() * kLoops * 3);
}
void BM_HandComponentRead(benchmark::State& state) {
    for (auto _ : state) F().Run(F().readHand);
    state.SetItemsProcessed(state.iterations() * kLoops * 3);
}
void BM_PropertyFieldRead(benchmark::State& state) {
    for (auto _ : state) F().Run(F().readPlain);
    state.SetItemsProcessed(state.iterations() * kLoops * 3);
}
void BM_Vector3Add(benchmark::State& state) {
    for (auto _ : state) F().Run(F().addValue);
    state.SetItemsProcessed(state.iterations() * kLoops);
}
void BM_HandAdd(benchmark::State& state) {
    for (auto _ : state) F().Run(F().addHand);
    state.SetItemsProcessed(state.iterations() * kLoops);
}
BENCHMARK(BM_Vector3ComponentRead);
BENCHMARK(BM_HandComponentRead);
BENCHMARK(BM_PropertyFieldRead);
BENCHMARK(BM_Vector3Add);
BENCHMARK(BM_HandAdd);

}  // namespace

int main(int argc, char** argv) {
    gs::bench::RunBenchmarks(argc, argv);
    Fixture& f = F();
    auto readValue = [&] { f.Run(f.readValue); };
    auto readHand = [&] { f.Run(f.readHand); };
    auto readPlain = [&] { f.Run(f.readPlain); };
    auto addValue = [&] { f.Run(f.addValue); };
    auto addHand = [&] { f.Run(f.addHand); };
    gs::bench::CheckMethod("the hand-written __index", readHand);
    gs::bench::PrintTimeRatio("v.x, Vector3 / hand-written __index", gs::bench::TimeRatio(readValue, readHand), 1.2);
    gs::bench::PrintInfoRatio("v.x through the general property path / hand-written __index",
                              gs::bench::TimeRatio(readPlain, readHand));
    // The add may take up to twice the hand-written time and still meet its goal, where the
    // component read is held to 1.2.
    gs::bench::PrintTimeRatio("a + b, Vector3 / hand-written __add", gs::bench::TimeRatio(addValue, addHand), 2.0);
    return 0;
}
