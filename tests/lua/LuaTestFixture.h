#pragma once
// A fresh Lua state whose error sink collects texts, plus a way to run a
// snippet and read a global back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripting/lua/LuaCall.h"
#include "scripting/lua/LuaState.h"

namespace gs::lua::test {

class LuaTest : public ::testing::Test {
protected:
    LuaTest() {
        SetErrorSink(L, [this](const std::string& e) { errors.push_back(e); });
    }

    // Runs `code`; true when it ran without error.
    bool Run(const std::string& code) { return RunChunk(L, code, "=test").has_value(); }

    // Runs `code` and expects it to raise; the message.
    std::string RunError(const std::string& code) {
        std::string wrapped = "local ok, e = pcall(function() " + code + " end) return ok, tostring(e)";
        auto results = RunChunk(L, wrapped, "=test");
        if (!results || results->size() != 2) return "<chunk failed>";
        if (results->at(0).As<bool>().value_or(true)) return "<no error>";
        return results->at(1).As<std::string>().value_or("<no message>");
    }

    template <class T>
    T Global(const char* name) {
        return LuaRef::Global(L, name).As<T>().value();
    }

    LuaState L;
    std::vector<std::string> errors;
};

}  // namespace gs::lua::test
