#pragma once
// Glue: turns a C++ callable into a lua_CFunction closure. Every glue call
// has the same shape: check, call, push.
//
//  check - argument count and every argument's kind are verified (Stack::Is)
//          before any C++ object is made, so the Lua error for bad input is
//          raised while nothing needs destroying. With several overloads the
//          first whose count and kinds fit wins.
//  call  - inside try/catch; a C++ exception is copied into a fixed buffer,
//          the try scope ends, and only then is the Lua error raised: Lua is C
//          and unwinds with longjmp, which would skip C++ destructors.
//  push  - the results. A reference or pointer into another bound object is
//          pushed as a non-owning userdata that keeps that object alive.
//
// The callables live by value in a userdata upvalue: no std::function and no
// allocation per call. Member functions take the object as their first Lua
// argument (obj:Method(...)); a leading lua_State* parameter receives the
// state and is not read from the stack.
//
// A Lua memory error raised while pushing results (or by a nested unprotected
// Lua call) would still longjmp past live C++ objects; that only leaks, and
// only when Lua is out of memory.
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <lua.hpp>

#include "scripting/lua/Callback.h"
#include "scripting/lua/Stack.h"
#include "scripting/lua/Userdata.h"

namespace gs::lua {

// Returned by a bound function that pushed its results itself.
struct Pushed {
    int count;
};

namespace detail {

// ---- signatures -----------------------------------------------------------

template <class R, class... A>
struct Signature {
    using Result = R;
    using Params = std::tuple<A...>;
};

template <class M>
struct CallOperator;
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...)> : Signature<R, A...> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) const> : Signature<R, A...> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) noexcept> : Signature<R, A...> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) const noexcept> : Signature<R, A...> {};

// Lambdas and function objects.
template <class F>
struct FnTraits : CallOperator<decltype(&F::operator())> {};
template <class R, class... A>
struct FnTraits<R (*)(A...)> : Signature<R, A...> {};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : Signature<R, A...> {};
// Member functions: the object is the first parameter.
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...)> : Signature<R, C&, A...> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const> : Signature<R, const C&, A...> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : Signature<R, C&, A...> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : Signature<R, const C&, A...> {};

// Drops a leading lua_State* from a parameter list.
template <class Tuple>
struct LuaParams {
    using Type = Tuple;
    static constexpr bool kTakesState = false;
};
template <class... A>
struct LuaParams<std::tuple<lua_State*, A...>> {
    using Type = std::tuple<A...>;
    static constexpr bool kTakesState = true;
};

template <class P>
using StackOf = Stack<std::remove_cvref_t<P>>;

template <class P>
constexpr bool IsOptionalParam() {
    if constexpr (requires { StackOf<P>::kOptional; })
        return StackOf<P>::kOptional;
    else
        return false;
}

template <class F>
struct Bound {
    using Traits = FnTraits<std::decay_t<F>>;
    using Result = typename Traits::Result;
    using AllParams = typename Traits::Params;
    using Params = typename LuaParams<AllParams>::Type;
    static constexpr bool kTakesState = LuaParams<AllParams>::kTakesState;
    static constexpr int kMax = static_cast<int>(std::tuple_size_v<Params>);
    static constexpr int kMin = [] {
        int min = kMax;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            bool optional[] = {IsOptionalParam<std::tuple_element_t<I, Params>>()..., false};
            while (min > 0 && optional[min - 1]) --min;
        }(std::make_index_sequence<static_cast<std::size_t>(kMax)>{});
        return min;
    }();
};

// ---- check ----------------------------------------------------------------

// How a refused argument is reported: a call's ("bad argument #2 to 'Op'"),
// a property setter's ("bad value for 'Op'"), or an element setter's, which
// names the key at stack index 2 ("bad value for 'Op[3]'").
enum class Style { Call, Setter, Element };

// The raisers name the operation op, or (op null) the one whose qualified
// name the running closure keeps as its second upvalue.
// Raises "bad argument #pos to 'op' (...)": nothing of C++ may be alive.
int RaiseArgError(lua_State* L, int stackIdx, int shown, Style style, const char* expected,
                  const char* reason, const char* op);
int RaiseArityError(lua_State* L, int got, const int* counts, int ncounts, const char* op);
int RaiseFailure(lua_State* L, const char* what, const char* op);
// Raises `what` as it stands, after Lua's position prefix.
int RaiseOwnText(lua_State* L, const char* what);

// Whether an exception is of a type registered with KeepOwnText.
using OwnTextTest = bool (*)(const std::exception&);
void AddOwnTextType(OwnTextTest test);
bool HasOwnText(const std::exception& e);
// op, or the qualified operation name the running closure keeps as its
// second upvalue.
const char* OpName(lua_State* L, const char* op = nullptr);

// Overload sets pick by exact kinds: a number is not text there.
template <class P>
bool FitsExactly(lua_State* L, int idx) {
    using S = StackOf<P>;
    if constexpr (requires { S::IsExact(L, idx); })
        return S::IsExact(L, idx);
    else
        return S::Is(L, idx);
}

template <class P, bool Exact>
bool ParamFits(lua_State* L, int idx) {
    if constexpr (Exact)
        return FitsExactly<P>(L, idx);
    else
        return StackOf<P>::Is(L, idx);
}

// True when `n` arguments starting at `first` fit F.
template <class F, bool Exact>
bool Fits(lua_State* L, int first, int n) {
    using B = Bound<F>;
    if (n < B::kMin || n > B::kMax) return false;
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (ParamFits<std::tuple_element_t<I, typename B::Params>, Exact>(L, first + static_cast<int>(I)) &&
                ...);
    }(std::make_index_sequence<static_cast<std::size_t>(B::kMax)>{});
}

// One argument on the single-overload path: checked and, for the kinds whose
// check already yields the value (bound objects, integers), converted in the
// same step, so each of those is read from the stack once.
template <class P>
struct Arg {
    bool Load(lua_State* L, int idx) { return StackOf<P>::Is(L, idx); }
    decltype(auto) Get(lua_State* L, int idx) { return StackOf<P>::Get(L, idx); }
};

template <class T>
concept UserdataClass = requires { Stack<std::remove_cv_t<T>>::kUserdata; };

template <class P>
    requires UserdataClass<std::remove_cvref_t<P>>
struct Arg<P> {
    using T = std::remove_cvref_t<P>;
    void* p = nullptr;
    bool Load(lua_State* L, int idx) { return (p = ToPointer(L, idx, TypeOf<T>())) != nullptr; }
    T& Get(lua_State*, int) { return *static_cast<T*>(p); }
};

template <class P>
    requires(std::is_integral_v<std::remove_cvref_t<P>> && !std::is_same_v<std::remove_cvref_t<P>, bool>)
struct Arg<P> {
    using V = std::remove_cvref_t<P>;
    V v{};
    bool Load(lua_State* L, int idx) { return ToInteger(L, idx, v); }
    V Get(lua_State*, int) { return v; }
};

template <class Params>
struct ArgsOf;
template <class... P>
struct ArgsOf<std::tuple<P...>> {
    using Type = std::tuple<Arg<P>...>;
};

template <class F>
using ArgsFor = typename ArgsOf<typename Bound<F>::Params>::Type;

template <class P, bool Exact>
bool CheckOrRaise(lua_State* L, int idx, int first, Style style, const char* op) {
    using S = StackOf<P>;
    if (ParamFits<P, Exact>(L, idx)) return true;
    const char* reason = nullptr;
    if constexpr (requires { S::Reason(L, idx); }) reason = S::Reason(L, idx);
    RaiseArgError(L, idx, idx - first + 1, style, S::Expected(), reason, op);
    return false;
}

// Raises the error for the first argument that does not fit F.
template <class F, bool Exact>
int RaiseFirstMismatch(lua_State* L, int first, Style style, const char* op) {
    using B = Bound<F>;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (void)(CheckOrRaise<std::tuple_element_t<I, typename B::Params>, Exact>(L, first + static_cast<int>(I), first,
                                                                          style, op) &&
               ...);
    }(std::make_index_sequence<static_cast<std::size_t>(B::kMax)>{});
    return RaiseFailure(L, "arguments do not match", op);  // not reached when a check raised
}

template <class... Fs>
int RaiseMismatch(lua_State* L, int first, int n, Style style, const char* op) {
    // the first overload taking this many arguments says what is wrong
    int result = -1;
    bool reported = false;
    ((!reported && n >= Bound<Fs>::kMin && n <= Bound<Fs>::kMax
          ? (reported = true, result = RaiseFirstMismatch<Fs, (sizeof...(Fs) > 1)>(L, first, style, op))
          : 0),
     ...);
    if (reported) return result;
    int counts[2 * sizeof...(Fs)] = {};
    int k = 0;
    ((counts[k++] = Bound<Fs>::kMin, counts[k++] = Bound<Fs>::kMax), ...);
    return RaiseArityError(L, n, counts, k, op);
}

// ---- call and push --------------------------------------------------------

template <class T>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

// Pushes one result; a reference or pointer result may point into the
// object at stack index `first` (when that is a userdata), which is then
// kept alive with it.
template <class R>
int PushResult(lua_State* L, R&& r, int first) {
    using V = std::remove_cvref_t<R>;
    auto keepAliveIndex = [&] { return lua_type(L, first) == LUA_TUSERDATA ? first : 0; };
    if constexpr (std::is_same_v<V, Pushed>) {
        return r.count;
    } else if constexpr (IsTuple<V>::value) {
        return std::apply(
            [&](auto&&... e) { return (PushResult<decltype(e)>(L, std::forward<decltype(e)>(e), first) + ... + 0); },
            std::forward<R>(r));
    } else if constexpr (std::is_lvalue_reference_v<R> && !std::is_const_v<std::remove_reference_t<R>> &&
                         UserdataClass<V> && !std::is_base_of_v<gs::Object, V>) {
        // An alias cannot keep an engine object's member alive (the engine
        // owns it): those are copied.
        if constexpr (std::is_copy_constructible_v<V>) {
            UdHeader* owner = ToHeader(L, first);
            if (owner && owner->kind == UdKind::Handle) {
                PushValue<V>(L, r);
                return 1;
            }
        }
        PushRaw(L, &r, TypeOf<V>(), keepAliveIndex());
        return 1;
    } else if constexpr (std::is_pointer_v<V> && UserdataClass<std::remove_pointer_t<V>> &&
                         !std::is_base_of_v<gs::Object, std::remove_cv_t<std::remove_pointer_t<V>>>) {
        using T = std::remove_cv_t<std::remove_pointer_t<V>>;
        PushRaw(L, const_cast<T*>(r), TypeOf<T>(), keepAliveIndex());
        return 1;
    } else {
        StackOf<R>::Push(L, std::forward<R>(r));
        return 1;
    }
}

// Calls f with the arguments from `first` on: the ones `args` loaded, or
// (no args) converted from the stack now.
template <class F, class Args = void>
int CallAndPush(lua_State* L, F& f, int first, Args* args = nullptr) {
    using B = Bound<F>;
    return [&]<std::size_t... I>(std::index_sequence<I...>) -> int {
        auto get = [&]<std::size_t K>(std::integral_constant<std::size_t, K>) -> decltype(auto) {
            const int idx = first + static_cast<int>(K);
            if constexpr (std::is_void_v<Args>)
                return StackOf<std::tuple_element_t<K, typename B::Params>>::Get(L, idx);
            else
                return std::get<K>(*args).Get(L, idx);
        };
        auto invoke = [&]() -> decltype(auto) {
            if constexpr (B::kTakesState)
                return std::invoke(f, L, get(std::integral_constant<std::size_t, I>{})...);
            else
                return std::invoke(f, get(std::integral_constant<std::size_t, I>{})...);
        };
        if constexpr (std::is_void_v<typename B::Result>) {
            invoke();
            return 0;
        } else {
            return PushResult<typename B::Result>(L, invoke(), first);
        }
    }(std::make_index_sequence<static_cast<std::size_t>(B::kMax)>{});
}

struct Failure {
    char text[480];
    bool ownText = false;
    void Set(const char* what) {
        std::strncpy(text, what ? what : "", sizeof text - 1);
        text[sizeof text - 1] = '\0';
    }
};

template <class F, class Args = void>
int CallGuarded(lua_State* L, F& f, int first, Failure& failure, Args* args = nullptr) {
    try {
        return CallAndPush(L, f, first, args);
    } catch (const std::exception& e) {
        failure.Set(e.what());
        failure.ownText = HasOwnText(e);
    } catch (...) {
        failure.Set("unknown C++ exception");
    }
    return -1;
}

template <class... Fs>
int CallChosen(lua_State* L, std::tuple<Fs...>& fns, int which, int first, Failure& failure) {
    int result = -1;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((static_cast<int>(I) == which ? (result = CallGuarded(L, std::get<I>(fns), first, failure), 0) : 0),
         ...);
    }(std::index_sequence_for<Fs...>{});
    return result;
}

template <class... Fs>
int Choose(lua_State* L, int first, int n) {
    int which = -1;
    int i = 0;
    ((which < 0 && Fits<Fs, true>(L, first, n) ? (which = i) : 0, ++i), ...);
    return which;
}

// Check, call, push for a set of overloads; arguments start at stack index
// `First` (2 when called through a class table's __call). Errors name op
// (null: the running closure's name).
template <int First, Style S, class... Fs>
int Invoke(lua_State* L, std::tuple<Fs...>& fns, const char* op) {
    int n = lua_gettop(L) - (First - 1);
    Failure failure;
    int r;
    if constexpr (sizeof...(Fs) == 1) {
        using F = std::tuple_element_t<0, std::tuple<Fs...>>;
        using B = Bound<F>;
        if (n < B::kMin || n > B::kMax) return RaiseMismatch<Fs...>(L, First, n, S, op);
        if constexpr (B::kMin < B::kMax) {
            if (n < B::kMax && !lua_checkstack(L, B::kMax - n)) return RaiseFailure(L, "stack overflow", op);
        }
        ArgsFor<F> args;
        const bool loaded = [&]<std::size_t... I>(std::index_sequence<I...>) {
            return (std::get<I>(args).Load(L, First + static_cast<int>(I)) && ...);
        }(std::make_index_sequence<static_cast<std::size_t>(B::kMax)>{});
        if (!loaded) return RaiseMismatch<Fs...>(L, First, n, S, op);
        r = CallGuarded(L, std::get<0>(fns), First, failure, &args);
    } else {
        int which = Choose<Fs...>(L, First, n);
        if (which < 0) return RaiseMismatch<Fs...>(L, First, n, S, op);
        r = CallChosen(L, fns, which, First, failure);
    }
    if (r < 0) return failure.ownText ? RaiseOwnText(L, failure.text) : RaiseFailure(L, failure.text, op);
    return r;
}

// The lua_CFunction for a set of overloads.
template <int First, Style S, class... Fs>
int Thunk(lua_State* L) {
    return Invoke<First, S, Fs...>(L, *static_cast<std::tuple<Fs...>*>(lua_touserdata(L, lua_upvalueindex(1))),
                                   nullptr);
}

// A property getter as the instance __index finds it in the getters table:
// a userdata it calls straight away, with the object alone on the stack,
// instead of a closure it would enter through a Lua call of its own.
struct DirectGetter {
    static constexpr std::uint64_t kMagic = 0x47534745545445ull;  // "GSGETTE"
    std::uint64_t magic;
    int (*call)(lua_State* L, DirectGetter* self);
    const char* name;  // the qualified name, kept alive by the userdata's user value
};

template <class... Fs>
int CallDirect(lua_State* L, DirectGetter* self);

template <class... Fs>
struct DirectGetterOf : DirectGetter {
    explicit DirectGetterOf(Fs... f) : DirectGetter{kMagic, &CallDirect<Fs...>, nullptr}, fns(std::move(f)...) {}
    std::tuple<Fs...> fns;
};

template <class... Fs>
int CallDirect(lua_State* L, DirectGetter* self) {
    return Invoke<1, Style::Call, Fs...>(L, static_cast<DirectGetterOf<Fs...>*>(self)->fns, self->name);
}

// The getter in the userdata at idx, or null when it is something else.
inline DirectGetter* ToDirectGetter(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) < sizeof(DirectGetter)) return nullptr;
    auto* g = static_cast<DirectGetter*>(lua_touserdata(L, idx));
    return g->magic == DirectGetter::kMagic ? g : nullptr;
}

template <class Tuple>
int DestroyTuple(lua_State* L) {
    static_cast<Tuple*>(lua_touserdata(L, 1))->~Tuple();
    return 0;
}

}  // namespace detail

// Errors of type E (or derived from it) thrown by bound functions reach
// scripts as their own text, with no operation named before it: for errors
// whose exact text scripts rely on. Other exceptions raise "Op.Name: text".
template <class E>
void KeepOwnText() {
    detail::AddOwnTextType([](const std::exception& e) { return dynamic_cast<const E*>(&e) != nullptr; });
}

// Pushes a getter for the getters table of a class (see DirectGetter): fns
// take the object alone, and `name` is what error messages call it.
template <class... Fs>
void PushGetter(lua_State* L, const char* name, Fs... fns) {
    using G = detail::DirectGetterOf<Fs...>;
    auto* g = new (lua_newuserdatauv(L, sizeof(G), 1)) G(std::move(fns)...);
    if constexpr (!std::is_trivially_destructible_v<G>) {
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, &detail::DestroyTuple<G>);
        lua_setfield(L, -2, "__gc");
        lua_setmetatable(L, -2);
    }
    g->name = lua_pushstring(L, name);
    lua_setiuservalue(L, -2, 1);
}

// Pushes a C closure calling the first of `fns` that fits its arguments.
// `name` (e.g. "Authc.Octets.Insert") is what error messages call it.
template <int First = 1, detail::Style S = detail::Style::Call, class... Fs>
void PushFunction(lua_State* L, const char* name, Fs... fns) {
    using Tuple = std::tuple<Fs...>;
    void* mem = lua_newuserdatauv(L, sizeof(Tuple), 0);
    new (mem) Tuple(std::move(fns)...);
    if constexpr (!std::is_trivially_destructible_v<Tuple>) {
        lua_createtable(L, 0, 1);
        lua_pushcfunction(L, &detail::DestroyTuple<Tuple>);
        lua_setfield(L, -2, "__gc");
        lua_setmetatable(L, -2);
    }
    lua_pushstring(L, name);
    lua_pushcclosure(L, &detail::Thunk<First, S, Fs...>, 2);
}

}  // namespace gs::lua
