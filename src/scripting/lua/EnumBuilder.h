#pragma once
// EnumBuilder<E>: an enum as a table of numbers under a dotted name.
//
//   EnumBuilder<AuthcSessionType>(L, "AuthcSessionType").Value("Logic", AuthcSessionType::Logic);
//
// Scripts read AuthcSessionType.Logic (a plain number) and convert a number
// with AuthcSessionType(1), which checks that it is an integer the enum's
// type can hold and returns it. Numbers are accepted wherever an E is
// expected. Adding new keys to the table is refused.
#include <string>
#include <string_view>
#include <type_traits>

#include <lua.hpp>

#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/Glue.h"
#include "scripting/lua/TypeInfo.h"

namespace gs::lua {

namespace detail {
// Creates (or reopens) the enum table at `name` with its metatable; the
// conversion function is on top of the stack and is popped. Leaves nothing.
void PrepareEnum(lua_State* L, std::string_view name);
// Sets name[key] = value on the enum table at `enumName`.
void SetEnumValue(lua_State* L, std::string_view enumName, const char* key, lua_Integer value);
}  // namespace detail

template <class E>
class EnumBuilder {
    static_assert(std::is_enum_v<E>);

public:
    EnumBuilder(lua_State* L, std::string qualifiedName) : mL(L), mName(std::move(qualifiedName)) {
        TypeOf<E>().name = mName;
        // called as AuthcSessionType(n): the enum table comes first
        PushFunction<2>(L, mName.c_str(), [](E value) { return value; });
        detail::PrepareEnum(L, mName);
    }

    EnumBuilder& Value(const char* key, E value) {
        detail::SetEnumValue(mL, mName, key,
                             static_cast<lua_Integer>(static_cast<std::underlying_type_t<E>>(value)));
        return *this;
    }

private:
    lua_State* mL;
    std::string mName;
};

}  // namespace gs::lua
