#pragma once
// ClassBuilder<T>: makes a C++ class reachable from Lua under a dotted name.
//
//   ClassBuilder<Octets>(L, "Authc.Octets")
//       .Constructor<void(), void(const Octets&)>()      // Authc.Octets(...), Authc.Octets.New(...)
//       .Method("Insert", insert2, insert3, insert4)      // overloads: by count, then kinds
//       .Property("Pos", &Octets::GetPos, &Octets::SetPos)
//       .Property("Buffer", &Octets::Buffer)              // read-only
//       .Field("mGCInterval", &GameBehaviour::mGCInterval)
//       .Static("StringToOctets", &StringToOctets)
//       .Event("TweenFinishEvent", add, remove)           // obj.TweenFinishEvent:Add(fn) / :Remove(fn)
//       .Singleton();                                     // GetInstance / GetInstanceNotCreate
//
// Per state, a class has a class table (at its dotted name: constructors,
// statics, and the methods, so Authc.Octets.Insert(o, ...) works too) and an
// instance metatable. Without properties, instances index the class table
// directly (no C call to find a method); with properties, a small C __index
// looks in the class table first, then in the getters, and calls a getter
// itself instead of through a Lua call (DirectGetter). Unknown members read
// as nil; assigning an unknown or read-only member is an error.
//
// Inheritance: Base<B>() chains the class table, getters and setters to B's
// (bind B's properties before deriving from it), and lets a T be passed
// wherever a B is expected. Engine objects (gs::Object) are weak handles;
// everything else pushed by value lives inside its userdata.
//
// Registration runs on the host side (not inside a Lua call) and throws
// std::logic_error for a name that collides with a non-table value.
#include <string>
#include <string_view>
#include <type_traits>

#include <lua.hpp>

#include "scripting/lua/Glue.h"
#include "scripting/lua/TypeInfo.h"
#include "scripting/lua/Userdata.h"

namespace gs::lua {

// The bound type whose class table is the value at idx in this state, or
// nullptr when that value is not a class table.
TypeInfo* ClassTypeAt(lua_State* L, int idx);

// Makes the dotted global `alias` name the same table as `target` (a class
// or enum bound before), for classes that scripts know by two names.
void Alias(lua_State* L, std::string_view alias, std::string_view target);

namespace detail {
// __index for an instance (obj, key): the class table at classIdx, then the
// getter in the table at gettersIdx. Returns 1 (the value or nil).
int IndexMember(lua_State* L, int classIdx, int gettersIdx);
// __newindex for an instance (obj, key, value): the setter in the table at
// settersIdx; a getter without setter, or an unknown key, is an error naming
// the class whose name string is at nameIdx.
int NewIndexMember(lua_State* L, int settersIdx, int gettersIdx, int nameIdx);
// Pushes the table at a dotted path under the globals, creating what is missing.
void PushNamespace(lua_State* L, std::string_view path);
// Pushes the table that holds the last component of `path`; returns that component.
std::string_view PushParentOf(lua_State* L, std::string_view path);

// Creates (or finds) the class table, getters and setters of `info` in this
// state, and the instance metatable wired to them. Pushes nothing.
void PrepareClass(lua_State* L, TypeInfo& info);
// Pushes part "__class", "__getters" or "__setters" of a prepared class.
void PushClassPart(lua_State* L, TypeInfo& info, const char* part);
// Puts the class table of a prepared class at `path`. Names already made
// below that path (an enum bound before its class, `Class.Kind`) move into
// the class table rather than being dropped with the table that held them.
void PublishClass(lua_State* L, TypeInfo& info, std::string_view path);
// Switches the instance __index to the property-aware one.
void EnableProperties(lua_State* L, TypeInfo& info);
bool HasProperties(lua_State* L, TypeInfo& info);
// Chains derived's class table, getters and setters to base's.
void ChainToBase(lua_State* L, TypeInfo& derived, TypeInfo& base);
// Pops a function and stores it as part[name].
void StoreInPart(lua_State* L, TypeInfo& info, const char* part, const char* name);
// Pops a function and stores it as the class table's __call (dropping the
// class table argument is the closure's business).
void StoreConstructorCall(lua_State* L, TypeInfo& info);
// Pops a function f(obj) -> string and installs a __tostring that calls it
// for live objects only.
void StoreToString(lua_State* L, TypeInfo& info);
// Pops the add and remove functions of an event and stores a getter that
// hands out the event's proxy.
void StoreEvent(lua_State* L, TypeInfo& info, const char* name);

// Whether the key at stack index 2 is an element key of kind K: a Lua number
// that fits K. Called directly (not through Lua); returns 1 or 0.
template <class K>
int ElementKey(lua_State* L) {
    return lua_type(L, 2) == LUA_TNUMBER && StackOf<K>::Is(L, 2) ? 1 : 0;
}
// Pops an element getter and setter and routes the instances' element keys
// (isKey) to them, other keys to the lookups there were before.
void InstallIndexer(lua_State* L, TypeInfo& info, lua_CFunction isKey);

template <class T, class... A>
struct Construct {
    Pushed operator()(lua_State* L, A... args) const {
        PushValue<T>(L, std::forward<A>(args)...);
        return {1};
    }
};
template <class T, class Sig>
struct ConstructFrom;
template <class T, class R, class... A>
struct ConstructFrom<T, R(A...)> {
    using Type = Construct<T, A...>;
};

// Class-typed members come back as aliases (see PushResult), the rest as copies.
// A base class's member function bound on T: called with the T itself, so a
// T's own userdata (which need not declare that base) is what it checks.
template <class T, class M>
struct SelfAs;
template <class T, class R, class C, class... A>
struct SelfAs<T, R (C::*)(A...)> {
    R (C::*f)(A...);
    R operator()(T& self, A... a) const { return (self.*f)(std::forward<A>(a)...); }
};
template <class T, class R, class C, class... A>
struct SelfAs<T, R (C::*)(A...) const> {
    R (C::*f)(A...) const;
    R operator()(const T& self, A... a) const { return (self.*f)(std::forward<A>(a)...); }
};
template <class T, class R, class C, class... A>
struct SelfAs<T, R (C::*)(A...) noexcept> : SelfAs<T, R (C::*)(A...)> {};
template <class T, class R, class C, class... A>
struct SelfAs<T, R (C::*)(A...) const noexcept> : SelfAs<T, R (C::*)(A...) const> {};

template <class M>
struct MemberClass {
    using Type = void;
};
template <class M, class C>
struct MemberClass<M C::*> {
    using Type = C;
};

template <class T, class F>
auto AdaptSelf(F f) {
    if constexpr (std::is_member_function_pointer_v<F>) {
        using C = typename MemberClass<F>::Type;
        if constexpr (!std::is_same_v<C, T> && std::is_base_of_v<C, T>) {
            using Plain = std::remove_cv_t<F>;
            if constexpr (requires { SelfAs<T, Plain>{f}; })
                return SelfAs<T, Plain>{f};
            else
                return SelfAs<T, Plain>{{f}};
        } else {
            return f;
        }
    } else {
        return f;
    }
}

template <class T, class V>
struct FieldGet {
    V T::*member;
    V& operator()(T& self) const { return self.*member; }
};
template <class T, class V>
struct FieldSet {
    V T::*member;
    void operator()(T& self, V value) const { self.*member = std::move(value); }
};
}  // namespace detail

template <class T>
class ClassBuilder {
public:
    // Binds (or reopens, to add members) T under `qualifiedName` in L.
    ClassBuilder(lua_State* L, std::string_view qualifiedName) : mL(L), mName(qualifiedName) {
        TypeInfo& info = TypeOf<T>();
        info.name = mName;
        detail::RegisterDynamicType(info);
        detail::PrepareClass(L, info);
        detail::PublishClass(L, info, mName);
    }

    // Declares B a base of T: B's members show on T, and a T is accepted as a B.
    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B>: B is not a base of T");
        TypeInfo& info = TypeOf<T>();
        TypeInfo& base = TypeOf<B>();
        bool known = false;
        bool reached = false;  // a base declared before already leads to B
        for (auto& b : info.bases) {
            known = known || b.type == &base;
            reached = reached || (b.type != &base && b.type->DerivesFrom(base));
        }
        if (!known)
            info.bases.push_back({&base, [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
        detail::PrepareClass(mL, base);
        // Members are looked up along one chain: .Base<Component>().Base<Object>()
        // keeps the chain through Component.
        if (!reached) detail::ChainToBase(mL, info, base);
        return *this;
    }

    // Constructors by signature: Constructor<void(), void(int, const T&)>().
    template <class... Sigs>
    ClassBuilder& Constructor() {
        return Factory(typename detail::ConstructFrom<T, Sigs>::Type{}...);
    }

    // Constructors as callables returning the new object (T, shared_ptr<T>, ...).
    template <class... Fs>
    ClassBuilder& Factory(Fs... fs) {
        std::string newName = mName + ".New";
        PushFunction<1>(mL, newName.c_str(), fs...);
        detail::StoreInPart(mL, TypeOf<T>(), "__class", "New");
        PushFunction<2>(mL, mName.c_str(), fs...);
        detail::StoreConstructorCall(mL, TypeOf<T>());
        return *this;
    }

    // A method (or overload set); member functions and callables taking the
    // object first are called as obj:name(...).
    template <class... Fs>
    ClassBuilder& Method(const char* name, Fs... fs) {
        std::string full = mName + "." + name;
        PushFunction<1>(mL, full.c_str(), detail::AdaptSelf<T>(fs)...);
        detail::StoreInPart(mL, TypeOf<T>(), "__class", name);
        return *this;
    }

    // A function of the class table that takes no object.
    template <class... Fs>
    ClassBuilder& Static(const char* name, Fs... fs) {
        return Method(name, fs...);
    }

    // A readable property: getter is a const member function or (const T&) -> V.
    template <class G>
    ClassBuilder& Property(const char* name, G getter) {
        std::string full = mName + "." + name;
        PushGetter(mL, full.c_str(), detail::AdaptSelf<T>(getter));
        detail::StoreInPart(mL, TypeOf<T>(), "__getters", name);
        detail::EnableProperties(mL, TypeOf<T>());
        return *this;
    }

    // A readable and writable property; setter is a member function or (T&, V).
    template <class G, class S>
    ClassBuilder& Property(const char* name, G getter, S setter) {
        Property(name, getter);
        std::string full = mName + "." + name;
        PushFunction<1, detail::Style::Setter>(mL, full.c_str(), detail::AdaptSelf<T>(setter));
        detail::StoreInPart(mL, TypeOf<T>(), "__setters", name);
        return *this;
    }

    // A constant on the class table (Cls.name), e.g. a static constexpr member.
    template <class V>
    ClassBuilder& Constant(const char* name, V value) {
        Stack<V>::Push(mL, value);
        detail::StoreInPart(mL, TypeOf<T>(), "__class", name);
        return *this;
    }

    // A data member, readable and writable.
    template <class V>
    ClassBuilder& Field(const char* name, V T::*member) {
        return Property(name, detail::FieldGet<T, V>{member}, detail::FieldSet<T, V>{member});
    }
    // A data member, readable only.
    template <class V>
    ClassBuilder& ReadOnlyField(const char* name, V T::*member) {
        return Property(name, detail::FieldGet<T, V>{member});
    }

    // An event: obj.name:Add(fn) and obj.name:Remove(fn) call add(obj, fn) and
    // remove(obj, fn); add and remove take the object and a callback
    // (Callback<Sig> or std::function<Sig>).
    template <class A, class R>
    ClassBuilder& Event(const char* name, A add, R remove) {
        std::string base = mName + "." + name;
        PushFunction<1>(mL, (base + ":Add").c_str(), add);
        PushFunction<1>(mL, (base + ":Remove").c_str(), remove);
        detail::StoreEvent(mL, TypeOf<T>(), name);
        detail::EnableProperties(mL, TypeOf<T>());
        return *this;
    }

    // Element access obj[key] for keys of kind K (Lua numbers that fit K;
    // other keys stay members): get(obj, key) reads and set(obj, key, value)
    // writes, checked like any call. Bind after the class's other members.
    template <class K, class G, class S>
    ClassBuilder& Indexer(G get, S set) {
        PushFunction<1>(mL, mName.c_str(), detail::AdaptSelf<T>(get));
        PushFunction<1, detail::Style::Element>(mL, mName.c_str(), detail::AdaptSelf<T>(set));
        detail::InstallIndexer(mL, TypeOf<T>(), &detail::ElementKey<K>);
        return *this;
    }

    // tostring(obj): fn is a const member function or (const T&) -> string.
    template <class F>
    ClassBuilder& ToString(F fn) {
        std::string full = mName + ".__tostring";
        PushFunction<1>(mL, full.c_str(), detail::AdaptSelf<T>(fn));
        detail::StoreToString(mL, TypeOf<T>());
        return *this;
    }

    // Static GetInstance (creates on first use) and GetInstanceNotCreate (nil
    // until created), for a T with those static members (Singleton<T>).
    ClassBuilder& Singleton() {
        Static("GetInstance", []() -> T& { return T::GetInstance(); });
        Static("GetInstanceNotCreate", []() -> T* { return T::GetInstanceNotCreate(); });
        return *this;
    }

private:
    lua_State* mL;
    std::string mName;
};

}  // namespace gs::lua
