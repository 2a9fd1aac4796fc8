// The tutorial mask and its marker as scripts see them. The mask's
// rectangles are Rects (x, y, width, height) read-only; its settings are
// readable and writable. SetHeightLightTarget takes the target's object or
// any of its components.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "scripting/lua/Binding.h"
#include "scripting/Rect.h"
#include "ui/CustomMask.h"
#include "ui/TutorialUIHeightLight.h"
#include "ui/Wraps.h"

namespace gs {

namespace {
// Turns two corners into a corner and a size: xMin 10 and xMax 30 become x 10, width 20. The
// result is a new value, so a script that changes it leaves the mask's edges as they were.
Rect ToRect(const CustomMask::Edges& e) { return Rect::MinMaxRect(e.xMin, e.yMin, e.xMax, e.yMax); }

// Resolves a script's argument to the rectangle of its object. Null passes through both casts as
// null and comes out as nullptr, and so does an object whose transform is not a RectTransform.
const RectTransform* RectOf(Object* o) {
    GameObject* go = dynamic_cast<GameObject*>(o);
    // Replaces go only when o is a component; a GameObject keeps the result of the cast above.
    if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject();
    return go ? dynamic_cast<const RectTransform*>(go->transform()) : nullptr;
}
}  // namespace

// Update and OnUpdate both call the mask's OnUpdate, so a script that calls the two in one frame
// steps it twice. The form of IsRaycastLocationValid without a camera passes nullptr for it.
void RegisterCustomMask(lua_State* L) {
    using M = CustomMask;
    lua::ClassBuilder<M>(L, M::kTypeName)
        .Base<Graphic>()
        .Base<Component>()
        .Base<Object>()
        .Method("SetHeightLightField", &M::SetHeightLightField)
        .Method("SetHeightLightTarget", [](M& m, Object* target) { m.SetHeightLightTarget(RectOf(target)); })
        .Method("IsEnableRayCast", &M::IsEnableRayCast)
        .Method("IsRaycastLocationValid",
                [](M& m, const glm::vec2& p, Camera* cam) { return m.IsRaycastLocationValid(p, cam); },
                [](M& m, const glm::vec2& p) { return m.IsRaycastLocationValid(p, nullptr); })
        .Method("OnUpdate", &M::OnUpdate)
        .Method("Update", &M::OnUpdate)
        .ReadOnlyField("m_MaskWidth", &M::m_MaskWidth)
        .ReadOnlyField("m_MaskHeight", &M::m_MaskHeight)
        .Property("m_HeightLightRect", [](const M& m) { return ToRect(m.m_HeightLightRect); })
        .Property("m_AnimRect", [](const M& m) { return ToRect(m.m_AnimRect); })
        .Field("m_IsEnableRayCast", &M::m_IsEnableRayCast)
        .Field("m_IsPlayAnim", &M::m_IsPlayAnim)
        .Field("m_Speed", &M::m_Speed);
    lua::ClassBuilder<TutorialUIHeightLight>(L, TutorialUIHeightLight::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("GetId", &TutorialUIHeightLight::GetId)
        .Field("m_Id", &TutorialUIHeightLight::m_Id);
}

}  // namespace gs
