// GameUtils as scripts see it: static functions only. Object arguments may
// be a GameObject or any of its components (the functions use the object
// or its transform); nil (or a destroyed object) counts as missing. Raycast
// returns whether it hit and the hit (nil when not); the hit-info argument
// the engine's form passes is accepted and not read.
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "scripting/Color.h"
#include "scripting/PhysicsHits.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/Userdata.h"
#include "ui/GameUtils.h"
#include "ui/Wraps.h"

namespace gs {

namespace {
// An empty type that gives the class builder something to bind. Only static functions are hung on
// it, and no object of it is made here.
struct GameUtilsTag {};

// nil, a destroyed engine object, or an expired handle.
int IsNull(lua_State* L) {
    // Looks at the raw value at stack index 1, so the argument needs no conversion to a C++ type
    // first. The 1 returned below is the number of results left for Lua.
    lua_pushboolean(L, lua::IsNull(L, 1));
    return 1;
}

// Gives the GameObject itself, or the owner of a component. A null argument fails both casts and
// gives nullptr, which is passed on to the GameUtils function as it is.
GameObject* ObjectOf(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    auto* c = dynamic_cast<Component*>(o);
    return c ? c->gameObject() : nullptr;
}
// Goes by way of the owning object, so a GameObject and any of its components lead to the same
// transform.
Transform* TransformOf(Object* o) {
    GameObject* go = ObjectOf(o);
    return go ? go->transform() : nullptr;
}

// Copies the channels in the order r, g, b, a without scaling them.
glm::vec4 FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void RegisterGameUtils(lua_State* L) {
    using G = GameUtils;
    using V2 = glm::vec2;
    using V3 = glm::vec3;
    // Where a function has a form for a 2D and one for a 3D vector, the second drops z and calls
    // the same code: (120, 45, 7) is handled as (120, 45). Scripts can so pass a screen position
    // of either kind. Object arguments are resolved by ObjectOf or TransformOf in the lambda
    // before the call, and String2RichText takes nil as an empty text.
    lua::ClassBuilder<GameUtilsTag>(L, "GameUtils")
        .Static("DecryptBytes", [](std::string bytes) { return G::DecryptBytes(bytes); })
        .Static("DecryptText", [](std::string text) { return G::DecryptText(text); })
        .Static("HasEscapeTouchDown", &G::HasEscapeTouchDown)
        .Static("HasMultipleTouchDown", &G::HasMultipleTouchDown)
        .Static("HasTouchDown", &G::HasTouchDown)
        .Static("GetTouchPos", &G::GetTouchPos)
        .Static("WorldPos2UiPos", [](Object* ui, const V3& p) { return G::WorldPos2UiPos(ObjectOf(ui), p); })
        .Static("UiWorldPos2UiPos", [](Object* ui, const V3& p) { return G::UiWorldPos2UiPos(ObjectOf(ui), p); })
        .Static("WorldPos2ScreenPos", &G::WorldPos2ScreenPos)
        .Static("ScreenPos2WorldPos", [](const V2& p) { return G::ScreenPos2WorldPos(p); },
                [](const V3& p) { return G::ScreenPos2WorldPos(V2(p)); })
        .Static("ScreenPos2UiPos", [](const V2& p) { return G::ScreenPos2UiPos(p); },
                [](const V3& p) { return G::ScreenPos2UiPos(V2(p)); })
        .Static("LocalPosToWorldPos", [](Object* t, const V3& p) { return G::LocalPosToWorldPos(TransformOf(t), p); })
        .Static("Raycast",
                [](const Ray& ray, float d, int mask) { return wrap::CastResult(G::Raycast(ray, d, mask)); },
                [](const Ray& ray, lua::LuaRef /*hitInfo*/, float d, int mask) {
                    // Same call as in the form above, so both give the same results; the extra
                    // argument only shifts the distance and the mask by one place.
                    return wrap::CastResult(G::Raycast(ray, d, mask));
                })
        .Static("IsClickedGameObject", [](Object* go) { return G::IsClickedGameObject(ObjectOf(go)); })
        .Static("IsClickOnUI", &G::IsClickOnUI)
        .Static("IsWorldPosOnLive2DModel",
                [](Object* model, const V3& p) { return G::IsWorldPosOnLive2DModel(ObjectOf(model), p); })
        .Static("SetTipsPosition",
                [](Object* tran, Object* target, float hi, float hp, float vi, float vp) {
                    // Either transform can be null here, as TransformOf passes a missing object
                    // on. The four floats keep their order: hi and hp, then vi and vp.
                    G::SetTipsPosition(TransformOf(tran), TransformOf(target), hi, hp, vi, vp);
                })
        .Static("SetTipsPosition3D",
                [](Object* tran, const V2& screen, float h, float hi, float hp, float vi, float vp) {
                    G::SetTipsPosition3D(TransformOf(tran), screen, h, hi, hp, vi, vp);
                },
                [](Object* tran, const V3& screen, float h, float hi, float hp, float vi, float vp) {
                    // Only x and y of the screen position are kept; the other arguments match the
                    // 2D form.
                    G::SetTipsPosition3D(TransformOf(tran), V2(screen), h, hi, hp, vi, vp);
                })
        .Static("String2RichText", [](std::optional<std::string> text) { return G::String2RichText(text.value_or("")); })
        .Static("SetMaterialShaderFloat", [](Material* m, std::string key, float v) { G::SetMaterialShaderFloat(m, key, v); })
        .Static("SetMaterialShaderColor",
                [](Material* m, std::string key, const Color& c) { G::SetMaterialShaderColor(m, key, FromColor(c)); })
        .Static("RefreshOrderInLayer", [](Object* ui, int order) { G::RefreshOrderInLayer(ObjectOf(ui), order); })
        .Static("GetAllTextComponentsOnUI", [](Object* root) { return G::GetAllTextComponentsOnUI(ObjectOf(root)); })
        .Static("SetUIGray", [](Object* root, bool gray) { G::SetUIGray(ObjectOf(root), gray); })
        .Static("SetParticleSystemMat",
                [](Object* go, std::shared_ptr<Material> m) { G::SetParticleSystemMat(ObjectOf(go), std::move(m)); })
        .Static("SetHighFrameMode", &G::SetHighFrameMode);
    // Must come after the builder, which makes the global table: with no table there,
    // lua_getglobal would push nil and lua_setfield would raise an error.
    lua_getglobal(L, "GameUtils");
    lua_pushcfunction(L, &IsNull);
    // With the function on top, the table is at -2. lua_setfield pops the function, which leaves
    // the table as the one extra value.
    lua_setfield(L, -2, "IsNull");
    // Removes the table, so the Lua stack is as high as it was before lua_getglobal.
    lua_pop(L, 1);
}

}  // namespace gs
