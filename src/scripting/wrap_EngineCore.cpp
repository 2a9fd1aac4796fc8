// The engine's objects as scripts see them: Object, GameObject, Component,
// Transform, RectTransform, Camera, Canvas, the assets (TextAsset, Prefab,
// AssetBundle, AssetBundleManifest) and the requests a routine can wait for.
// Engine objects are weak handles: a destroyed one stays a valid userdata,
// GameUtils.IsNull says true for it and any member raises an error naming
// its class.
//
// Component lookups take a type as a name ("Camera"), a class table
// (Camera) or a System.Type; a name no bound class has is compared with the
// engine's type names. Positions and the like are values: reading one gives
// a copy, so `t.position.x = 1` changes nothing; assign the whole value.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SceneDocument.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "scripting/EulerAngles.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"
#include "scripting/Rect.h"
#include "scripting/Wraps.h"
#include "scripting/WrapSupport.h"

namespace gs {

namespace {

using lua::ClassBuilder;
using wrap::TypeArg;
using Components = std::vector<Component*>;

// "name (Type)"; a component shows its object's name.
std::string ObjectText(const Object& o) {
    const std::string* name = &o.GetName();
    if (auto* c = dynamic_cast<const Component*>(&o); c && c->gameObject()) name = &c->gameObject()->GetName();
    return *name + " (" + std::string(o.TypeName()) + ")";
}

// ---- component lookups ------------------------------------------------------

Component* FirstOn(const GameObject& go, const TypeArg& type) {
    if (Transform* t = go.transform(); t && type.Matches(*t)) return t;
    for (const auto& c : go.components())
        if (!c->IsDestroyPending() && type.Matches(*c)) return c.get();
    return nullptr;
}

void AllOn(const GameObject& go, const TypeArg& type, Components& out) {
    if (Transform* t = go.transform(); t && type.Matches(*t)) out.push_back(t);
    for (const auto& c : go.components())
        if (!c->IsDestroyPending() && type.Matches(*c)) out.push_back(c.get());
}

// Pre-order over the object and its descendants; inactive ones are skipped
// unless asked for. `visit` returns false to stop.
template <class F>
bool Walk(const GameObject& go, bool includeInactive, F&& visit) {
    if (!includeInactive && !go.activeInHierarchy()) return true;
    if (!visit(go)) return false;
    const Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        const GameObject* child = t->GetChild(i)->gameObject();
        if (!includeInactive && !child->activeSelf()) continue;
        if (!Walk(*child, includeInactive, visit)) return false;
    }
    return true;
}

Component* FirstBelow(const GameObject& go, const TypeArg& type, bool includeInactive) {
    Component* found = nullptr;
    Walk(go, includeInactive, [&](const GameObject& g) {
        found = FirstOn(g, type);
        return found == nullptr;
    });
    return found;
}

Components AllBelow(const GameObject& go, const TypeArg& type, bool includeInactive) {
    Components out;
    Walk(go, includeInactive, [&](const GameObject& g) {
        AllOn(g, type, out);
        return true;
    });
    return out;
}

Component* Add(GameObject& go, const TypeArg& type) {
    std::string name = type.info ? type.info->name : std::string(type.name);
    std::shared_ptr<Component> c = ComponentRegistry::Create(name);
    if (!c) throw std::runtime_error("no component type named '" + name + "'");
    return go.AddComponent(std::move(c));
}

// The lookups, for a class whose object is self(x).
template <class T, class Self>
void BindLookups(ClassBuilder<T>& b, Self self) {
    b.Method("GetComponent", [self](const T& x, TypeArg type) { return FirstOn(self(x), type); })
        .Method("GetComponents",
                [self](const T& x, TypeArg type) {
                    Components out;
                    AllOn(self(x), type, out);
                    return out;
                })
        .Method("GetComponentInChildren",
                [self](const T& x, TypeArg type, std::optional<bool> inactive) {
                    return FirstBelow(self(x), type, inactive.value_or(false));
                })
        .Method("GetComponentsInChildren", [self](const T& x, TypeArg type, std::optional<bool> inactive) {
            return AllBelow(self(x), type, inactive.value_or(false));
        });
}

// ---- transforms -------------------------------------------------------------

// Moves t under p; with keepWorld its world position, rotation and scale
// stay as they were (as far as the new parent's scale allows).
void Reparent(Transform& t, Transform* p, bool keepWorld) {
    if (!keepWorld) {
        t.SetParent(p);
        return;
    }
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    glm::vec3 scale = t.lossyScale();
    t.SetParent(p);
    if (t.parent() != p) return;  // refused (it would have made a cycle)
    t.SetPosition(position);
    t.SetRotation(rotation);
    glm::vec3 ps = p ? p->lossyScale() : glm::vec3(1.0f);
    for (int i = 0; i < 3; ++i)
        if (ps[i] != 0.0f) t.localScale[i] = scale[i] / ps[i];
}

Transform* Root(const Transform& t) {
    const Transform* r = &t;
    while (r->parent()) r = r->parent();
    return const_cast<Transform*>(r);
}

bool IsChildOf(const Transform& t, const Transform* p) {
    for (const Transform* r = &t; r; r = r->parent())
        if (r == p) return true;
    return false;
}

Routine DestroyLater(Handle<Object> target, double at) {
    WaitUntil due{[at] { return Time::time() + 1e-5 >= at; }};  // named: see wrap_EngineRoutine.cpp
    co_await due;
    if (Object* obj = target.Get()) World::Main().Destroy(obj);
}

void BindObject(lua_State* L) {
    ClassBuilder<Object>(L, "Object")
        .Property("name", &Object::GetName, [](Object& o, std::string n) { o.SetName(std::move(n)); })
        .Method("GetInstanceID", &Object::GetInstanceID)
        .Static("Destroy", [](Object* obj) { World::Main().Destroy(obj); },
                [](Object* obj, float seconds) {
                    if (!obj) return;
                    if (seconds <= 0.0f) return World::Main().Destroy(obj);
                    World::Main().StartRoutine(nullptr, DestroyLater(obj, Time::time() + seconds));
                })
        .Static("DestroyImmediate", [](Object* obj) { World::Main().DestroyImmediate(obj); })
        .Static("DontDestroyOnLoad",
                [](Object* obj) {
                    auto* go = dynamic_cast<GameObject*>(obj);
                    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
                    World::Main().DontDestroyOnLoad(go);
                })
        .Static("Instantiate", [](const Prefab& p) { return SceneDocument::InstantiateTemplate(p.document()); },
                [](const Prefab& p, Transform* parent) {
                    return SceneDocument::InstantiateTemplate(p.document(), parent);
                })
        .ToString(&ObjectText);
}

void BindGameObject(lua_State* L) {
    ClassBuilder<GameObject> b(L, GameObject::kTypeName);
    b.Base<Object>()
        .Factory([] { return World::Main().CreateGameObject("New Game Object"); },
                 [](std::string name) { return World::Main().CreateGameObject(std::move(name)); })
        .Property("transform", [](const GameObject& g) { return g.transform(); })
        .Property("activeSelf", &GameObject::activeSelf)
        .Property("activeInHierarchy", &GameObject::activeInHierarchy)
        .Property("active", &GameObject::activeSelf, &GameObject::SetActive)
        .Method("SetActive", &GameObject::SetActive)
        .Method("AddComponent", [](GameObject& g, TypeArg type) { return Add(g, type); })
        .Static("Find", [](std::string name) { return World::Main().Find(name); })
        .ToString(&ObjectText);
    BindLookups(b, [](const GameObject& g) -> const GameObject& { return g; });
}

void BindComponent(lua_State* L) {
    ClassBuilder<Component> b(L, Component::kTypeName);
    b.Base<Object>()
        .Property("name", [](const Component& c) { return c.gameObject() ? c.gameObject()->GetName() : c.GetName(); },
                  [](Component& c, std::string n) {
                      if (c.gameObject()) c.gameObject()->SetName(std::move(n));
                  })
        .Property("gameObject", [](const Component& c) { return c.gameObject(); })
        .Property("transform", [](const Component& c) { return c.transform(); })
        .Property("enabled", &Component::GetEnabled, &Component::SetEnabled)
        .Property("isActiveAndEnabled", &Component::IsActiveAndEnabled)
        .ToString(&ObjectText);
    BindLookups(b, [](const Component& c) -> const GameObject& { return *c.gameObject(); });
}

void BindTransform(lua_State* L) {
    using V3 = glm::vec3;
    ClassBuilder<Transform>(L, Transform::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("position", &Transform::position, &Transform::SetPosition)
        .Field("localPosition", &Transform::localPosition)
        .Property("rotation", &Transform::rotation, &Transform::SetRotation)
        .Field("localRotation", &Transform::localRotation)
        .Property("eulerAngles", [](const Transform& t) { return EulerFromQuat(t.rotation()); },
                  [](Transform& t, const V3& e) { t.SetRotation(QuatFromEuler(e)); })
        .Property("localEulerAngles", [](const Transform& t) { return EulerFromQuat(t.localRotation); },
                  [](Transform& t, const V3& e) { t.localRotation = QuatFromEuler(e); })
        .Field("localScale", &Transform::localScale)
        .Property("lossyScale", &Transform::lossyScale)
        .Property("right", [](const Transform& t) { return t.rotation() * V3(1, 0, 0); })
        .Property("up", [](const Transform& t) { return t.rotation() * V3(0, 1, 0); })
        .Property("forward", [](const Transform& t) { return t.rotation() * V3(0, 0, 1); })
        .Property("parent", &Transform::parent, [](Transform& t, Transform* p) { Reparent(t, p, true); })
        .Property("root", &Root)
        .Property("childCount", &Transform::childCount)
        .Method("GetChild", &Transform::GetChild)
        .Method("Find", [](const Transform& t, std::string path) { return t.Find(path); })
        .Method("SetParent", [](Transform& t, Transform* p) { Reparent(t, p, true); },
                [](Transform& t, Transform* p, bool keepWorld) { Reparent(t, p, keepWorld); })
        .Method("IsChildOf", &IsChildOf)
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("TransformPoint", &Transform::TransformPoint,
                [](const Transform& t, float x, float y, float z) { return t.TransformPoint({x, y, z}); })
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint,
                [](const Transform& t, float x, float y, float z) { return t.InverseTransformPoint({x, y, z}); })
        .Method("TransformDirection", [](const Transform& t, const V3& d) { return t.rotation() * d; })
        .Method("InverseTransformDirection",
                [](const Transform& t, const V3& d) { return glm::inverse(t.rotation()) * d; })
        .Method("Translate", [](Transform& t, const V3& d) { t.localPosition += t.localRotation * d; },
                [](Transform& t, float x, float y, float z) { t.localPosition += t.localRotation * V3(x, y, z); })
        .Method("Rotate", [](Transform& t, const V3& e) { t.localRotation = t.localRotation * QuatFromEuler(e); },
                [](Transform& t, float x, float y, float z) {
                    t.localRotation = t.localRotation * QuatFromEuler({x, y, z});
                })
        .ToString(&ObjectText);

    ClassBuilder<RectTransform>(L, RectTransform::kTypeName)
        .Base<Transform>()
        .Base<Component>()
        .Base<Object>()
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Property("rect", [](const RectTransform& r) { return Rect(r.rect()); })
        .ToString(&ObjectText);
}

void BindCamera(lua_State* L) {
    using V3 = glm::vec3;
    auto screen = [] { return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())); };
    ClassBuilder<Camera>(L, Camera::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Property("rect", [](const Camera& c) { return Rect(c.rect); }, [](Camera& c, const Rect& r) { c.rect = r.ToVec4(); })
        .Property("aspect", &Camera::aspect)
        .Property("pixelWidth", [screen](const Camera& c) { return static_cast<int>(screen().x * c.rect.z); })
        .Property("pixelHeight", [screen](const Camera& c) { return static_cast<int>(screen().y * c.rect.w); })
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ScreenToViewportPoint",
                [screen](const Camera& c, const V3& s) {
                    glm::vec2 px = screen();
                    return V3((s.x / px.x - c.rect.x) / c.rect.z, (s.y / px.y - c.rect.y) / c.rect.w, s.z);
                })
        .Method("ViewportToScreenPoint",
                [screen](const Camera& c, const V3& v) {
                    glm::vec2 px = screen();
                    return V3((v.x * c.rect.z + c.rect.x) * px.x, (v.y * c.rect.w + c.rect.y) * px.y, v.z);
                })
        .ToString(&ObjectText);

    lua::EnumBuilder<Canvas::RenderMode>(L, "RenderMode")
        .Value("ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay)
        .Value("ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera)
        .Value("WorldSpace", Canvas::RenderMode::WorldSpace);
    ClassBuilder<Canvas>(L, Canvas::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("renderMode", &Canvas::renderMode)
        .ToString(&ObjectText);
}

void BindAssets(lua_State* L) {
    ClassBuilder<TextAsset>(L, TextAsset::kTypeName)
        .Base<Object>()
        .Property("text", &TextAsset::text)
        .Property("bytes", &TextAsset::bytes)
        .ToString(&ObjectText);
    ClassBuilder<Prefab>(L, "Prefab").Base<Object>().ToString(&ObjectText);

    ClassBuilder<AsyncOperation>(L, "AsyncOperation")
        .Property("isDone", &AsyncOperation::IsDone)
        .Property("progress", &AsyncOperation::Progress);
    ClassBuilder<AssetBundleCreateRequest>(L, "AssetBundleCreateRequest")
        .Base<AsyncOperation>()
        .Property("assetBundle", [](const AssetBundleCreateRequest& r) { return r.assetBundle(); });
    ClassBuilder<AssetBundleRequest>(L, "AssetBundleRequest")
        .Base<AsyncOperation>()
        .Property("asset", [](const AssetBundleRequest& r) { return r.asset(); })
        .Property("allAssets", [](const AssetBundleRequest& r) { return r.allAssets(); });

    ClassBuilder<AssetBundle>(L, AssetBundle::kTypeName)
        .Base<Object>()
        .Method("LoadAsset", &AssetBundle::LoadAsset)
        .Method("LoadAllAssets", &AssetBundle::LoadAllAssets)
        .Method("LoadAssetAsync", &AssetBundle::LoadAssetAsync)
        .Method("LoadAllAssetsAsync", &AssetBundle::LoadAllAssetsAsync)
        .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
        .Method("GetAllScenePaths", &AssetBundle::GetAllScenePaths)
        .Method("Unload", &AssetBundle::Unload)
        .ToString(&ObjectText);
    ClassBuilder<AssetBundleManifest>(L, AssetBundleManifest::kTypeName)
        .Base<Object>()
        .Method("GetAllDependencies", &AssetBundleManifest::GetAllDependencies)
        .Method("GetDirectDependencies", &AssetBundleManifest::GetDirectDependencies)
        .Method("GetAllAssetBundles", &AssetBundleManifest::GetAllAssetBundles)
        .ToString(&ObjectText);
}

}  // namespace

void RegisterEngineCore(lua_State* L) {
    BindObject(L);
    BindGameObject(L);
    BindComponent(L);
    BindTransform(L);
    BindCamera(L);
    BindAssets(L);
}

}  // namespace gs
