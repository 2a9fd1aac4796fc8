// The full-screen fades as scripts see them: FadeIn and FadeOut take a
// function without arguments (or nil), the settings are readable and
// writable.
#include "effects/OVRScreenFadeBehaviour.h"
#include "effects/PostEffect.h"
#include "effects/Wraps.h"
#include "scripting/lua/Binding.h"

namespace gs {

namespace {
using Done = lua::Callback<void()>;

// Turns a Lua callback into the FadeCallBack the fades take. An empty one becomes an empty
// FadeCallBack, not a lambda around nothing, so a test for emptiness still tells that none was
// given.
FadeCallBack FromLua(Done fn) {
    if (!fn) return {};
    return [fn = std::move(fn)] { fn(); };
}

template <class T>
lua::ClassBuilder<T> Fade(lua_State* L) {
    // T needs no common fade base: the template asks only that it has members of these names. The
    // two times and fadeStart get a setter; the other properties have only a getter. The word
    // "template" before Base is required because the type of b depends on T.
    lua::ClassBuilder<T> b(L, T::kTypeName);
    b.template Base<Component>()
        .template Base<Object>()
        .Method("FadeIn", [](T& t, Done fn) { t.FadeIn(FromLua(std::move(fn))); })
        .Method("FadeOut", [](T& t, Done fn) { t.FadeOut(FromLua(std::move(fn))); })
        .Property("fadeInTime", [](const T& t) { return t.fadeInTime; }, [](T& t, float v) { t.fadeInTime = v; })
        .Property("fadeOutTime", [](const T& t) { return t.fadeOutTime; }, [](T& t, float v) { t.fadeOutTime = v; })
        .Property("fadeStart", [](const T& t) { return t.fadeStart; }, [](T& t, float v) { t.fadeStart = v; })
        .Property("fadeMaterial", [](const T& t) { return t.fadeMaterial; })
        .Property("elapsedTime", [](const T& t) { return t.elapsedTime; })
        .Property("fadeIn", [](const T& t) { return t.fadeIn; })
        .Property("fadeOut", [](const T& t) { return t.fadeOut; });
    return b;
}
}  // namespace

void RegisterScreenFades(lua_State* L) {
    // The returned builder lets PostEffect add its own members to the shared ones; the other fade
    // has just the shared ones.
    Fade<PostEffect>(L)
        .Method("DirectIn", &PostEffect::DirectIn)
        .Method("DirectOut", &PostEffect::DirectOut)
        .Method("IsKeepAlive", &PostEffect::IsKeepAlive)
        .Method("SetKeepAlive", &PostEffect::SetKeepAlive)
        .Field("brightness", &PostEffect::brightness)
        .Field("saturation", &PostEffect::saturation)
        .Field("contrast", &PostEffect::contrast);
    Fade<OVRScreenFadeBehaviour>(L);
}

}  // namespace gs
