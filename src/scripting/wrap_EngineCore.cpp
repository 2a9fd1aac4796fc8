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
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "scripting/Color.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"
#include "scripting/Rect.h"
#include "scripting/Wraps.h"
#include "scripting/WrapSupport.h"

namespace gs {

namespace {

using lua::ClassBuilder;
using wrap::TypeArg;

// "name (Type)"; a component shows its object's name.
std::string ObjectText(const Object& o) {
    const std::string* name = &o.GetName();
    // A component without a game object falls back to its own name. A camera on an object named
    // Main reads as "Main (Camera)", given that its type name is Camera. A pointer is switched
    // here rather than a string, so the name is not copied until the text is built.
    if (auto* c = dynamic_cast<const Component*>(&o); c && c->gameObject()) name = &c->gameObject()->GetName();
    return *name + " (" + std::string(o.TypeName()) + ")";
}

// The lookups, for a class whose object is self(x). A type argument is the
// engine's predicate on components.
template <class T, class Self>
void BindLookups(ClassBuilder<T>& b, Self self) {
    // Adds the same four lookups to whichever class is being built. Each lambda keeps its own copy
    // of self, because the bound methods are called long after this function has returned and a
    // reference to the parameter would dangle by then.
    b.Method("GetComponent", [self](const T& x, TypeArg type) { return self(x).FindComponent(type); })
        .Method("GetComponents", [self](const T& x, TypeArg type) { return self(x).FindComponents(type); })
        .Method("GetComponentInChildren",
                [self](const T& x, TypeArg type, std::optional<bool> inactive) {
                    // A left-out flag counts as false, so GetComponentInChildren("Camera") is the
                    // same call as GetComponentInChildren("Camera", false).
                    return self(x).FindComponentInChildren(type, inactive.value_or(false));
                })
        .Method("GetComponentsInChildren", [self](const T& x, TypeArg type, std::optional<bool> inactive) {
            return self(x).FindComponentsInChildren(type, inactive.value_or(false));
        });
}

// Destruction goes through the main World and not through the userdata. The script's handle holds
// just a weak_ptr, so it outlives the object and reports it as gone.
void BindObject(lua_State* L) {
    // Destroy has a second form with a delay in seconds, and Instantiate a second form with a
    // parent Transform. Instantiate builds the new objects from the prefab's scene document.
    ClassBuilder<Object>(L, "Object")
        .Property("name", &Object::GetName, [](Object& o, std::string n) { o.SetName(std::move(n)); })
        .Method("GetInstanceID", &Object::GetInstanceID)
        .Static("Destroy", [](Object* obj) { World::Main().Destroy(obj); },
                [](Object* obj, double seconds) { World::Main().Destroy(obj, seconds); })
        .Static("DestroyImmediate", [](Object* obj) { World::Main().DestroyImmediate(obj); })
        .Static("DontDestroyOnLoad", [](Object* obj) { World::Main().DontDestroyOnLoad(obj); })
        .Static("Instantiate", [](const Prefab& p) { return SceneDocument::InstantiateTemplate(p.document()); },
                [](const Prefab& p, Transform* parent) {
                    return SceneDocument::InstantiateTemplate(p.document(), parent);
                })
        .ToString(&ObjectText);
}

// A new GameObject is created by the World, not inside the userdata. PushHandle needs an object
// that a shared_ptr owns and would push nil for any other.
void BindGameObject(lua_State* L) {
    // The builder is kept in a variable because BindLookups adds more methods to it after this
    // chain.
    ClassBuilder<GameObject> b(L, GameObject::kTypeName);
    // active and activeSelf read the same state, but active can also be assigned, which calls
    // SetActive. AddComponent hands the engine the type's name, whereas the lookups pass the
    // TypeArg itself as a predicate.
    b.Base<Object>()
        .Factory([] { return World::Main().CreateGameObject("New Game Object"); },
                 [](std::string name) { return World::Main().CreateGameObject(std::move(name)); })
        .Property("transform", [](const GameObject& g) { return g.transform(); })
        .Property("activeSelf", &GameObject::activeSelf)
        .Property("activeInHierarchy", &GameObject::activeInHierarchy)
        .Property("active", &GameObject::activeSelf, &GameObject::SetActive)
        .Method("SetActive", &GameObject::SetActive)
        .Property("tag", &GameObject::tag, [](GameObject& g, std::string t) { g.SetTag(std::move(t)); })
        .Method("CompareTag", [](const GameObject& g, std::string t) { return g.CompareTag(t); })
        .Property("layer", &GameObject::layer,
                  [](GameObject& g, int layer) {
                      // Checked before SetLayer, so a bad number leaves the object's layer as it
                      // was: 0 and 31 pass, while -1 and 32 throw.
                      if (layer < 0 || layer > 31) throw std::out_of_range("a layer is 0 to 31");
                      g.SetLayer(layer);
                  })
        .Method("AddComponent", [](GameObject& g, TypeArg type) { return g.AddComponent(type.TypeName()); })
        .Static("Find", [](std::string name) { return World::Main().Find(name); })
        .ToString(&ObjectText);
    // The return type is spelled out because a lambda without one returns by value, which would
    // copy the GameObject on every lookup.
    BindLookups(b, [](const GameObject& g) -> const GameObject& { return g; });
}

// A component has little identity of its own: its name, text and lookups come from the game object
// it sits on.
void BindComponent(lua_State* L) {
    ClassBuilder<Component> b(L, Component::kTypeName);
    // This name property stands in for the one bound on Object, so that component.name and
    // component.gameObject.name agree. With no game object, reading gives the component's own
    // name.
    b.Base<Object>()
        .Property("name", [](const Component& c) { return c.gameObject() ? c.gameObject()->GetName() : c.GetName(); },
                  [](Component& c, std::string n) {
                      // Renaming a component renames its game object, and so every other component
                      // on it appears renamed as well. Without a game object the assignment has no
                      // effect.
                      if (c.gameObject()) c.gameObject()->SetName(std::move(n));
                  })
        .Property("gameObject", [](const Component& c) { return c.gameObject(); })
        .Property("transform", [](const Component& c) { return c.transform(); })
        .Property("enabled", &Component::GetEnabled, &Component::SetEnabled)
        .Property("isActiveAndEnabled", &Component::IsActiveAndEnabled)
        .ToString(&ObjectText);
    // Lookups on a component search from its game object, so component:GetComponent("Camera")
    // finds the same as component.gameObject:GetComponent("Camera").
    BindLookups(b, [](const Component& c) -> const GameObject& { return *c.gameObject(); });
}

// Binds Transform first and then RectTransform, which names it as a base.
void BindTransform(lua_State* L) {
    using V3 = glm::vec3;
    using T = Transform;
    // Properties with a setter go through Transform's own methods, while localRotation and
    // localScale are stored directly as fields. Assigning parent and calling SetParent with one
    // argument both pass true for worldPositionStays; SetParent(p, false) is the way to ask for
    // the other behaviour. Methods that take a point or a vector also have a form with three
    // numbers, so t:Translate(1, 0, 0) needs no vector; the two direction methods have the vector
    // form alone.
    ClassBuilder<T>(L, T::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("position", &T::position, &T::SetPosition)
        .Property("localPosition", &T::LocalOrigin, &T::SetLocalOrigin)
        .Property("rotation", &T::rotation, &T::SetRotation)
        .Field("localRotation", &T::localRotation)
        .Property("eulerAngles", &T::eulerAngles, &T::SetEulerAngles)
        .Property("localEulerAngles", &T::localEulerAngles, &T::SetLocalEulerAngles)
        .Field("localScale", &T::localScale)
        .Property("lossyScale", &T::lossyScale)
        .Property("right", &T::right)
        .Property("up", &T::up)
        .Property("forward", &T::forward)
        .Property("parent", &T::parent, [](T& t, T* p) { t.SetParent(p, true); })
        .Property("root", &T::root)
        .Property("childCount", &T::childCount)
        .Method("GetChild", &T::GetChild)
        .Method("Find", [](const T& t, std::string path) { return t.Find(path); })
        .Method("SetParent", [](T& t, T* p) { t.SetParent(p, true); },
                [](T& t, T* p, bool worldPositionStays) { t.SetParent(p, worldPositionStays); })
        .Method("IsChildOf", &T::IsChildOf)
        .Method("GetSiblingIndex", &T::GetSiblingIndex)
        .Method("SetSiblingIndex", &T::SetSiblingIndex)
        .Method("SetAsLastSibling", &T::SetAsLastSibling)
        .Method("SetAsFirstSibling", &T::SetAsFirstSibling)
        .Method("TransformPoint", &T::TransformPoint,
                [](const T& t, float x, float y, float z) { return t.TransformPoint({x, y, z}); })
        .Method("InverseTransformPoint", &T::InverseTransformPoint,
                [](const T& t, float x, float y, float z) { return t.InverseTransformPoint({x, y, z}); })
        .Method("TransformDirection", &T::TransformDirection)
        .Method("InverseTransformDirection", &T::InverseTransformDirection)
        .Method("Translate", &T::Translate, [](T& t, float x, float y, float z) { t.Translate(V3(x, y, z)); })
        .Method("Rotate", &T::Rotate, [](T& t, float x, float y, float z) { t.Rotate(V3(x, y, z)); })
        .ToString(&ObjectText);

    // The whole chain of bases is listed, nearest first, so CastTo tries Transform before the
    // others. rect has no setter and is converted to a script Rect on each read, so editing that
    // Rect does not resize anything; sizeDelta and the anchors are the writable inputs.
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
    // The enum is nested in Camera on the C++ side but has a flat name of its own for scripts.
    lua::EnumBuilder<Camera::ClearFlags>(L, "CameraClearFlags")
        .Value("Skybox", Camera::ClearFlags::Skybox)
        .Value("SolidColor", Camera::ClearFlags::SolidColor)
        .Value("Depth", Camera::ClearFlags::Depth)
        .Value("Nothing", Camera::ClearFlags::Nothing);
    // backgroundColor and rect are stored as vectors in the engine and converted both ways, so a
    // script gets a copy and must assign the whole value to change the camera. pixelRect, aspect
    // and the pixel sizes have no setter.
    ClassBuilder<Camera>(L, Camera::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearFlags", &Camera::clearFlags)
        .Property("backgroundColor", [](const Camera& c) { return Color(c.backgroundColor.r, c.backgroundColor.g, c.backgroundColor.b, c.backgroundColor.a); },
                  [](Camera& c, const Color& col) { c.backgroundColor = {col.r, col.g, col.b, col.a}; })
        .Property("rect", [](const Camera& c) { return Rect(c.rect); }, [](Camera& c, const Rect& r) { c.rect = r.ToVec4(); })
        .Property("pixelRect", [](const Camera& c) { return Rect(c.pixelRect()); })
        .Property("aspect", &Camera::aspect)
        .Property("pixelWidth", &Camera::pixelWidth)
        .Property("pixelHeight", &Camera::pixelHeight)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint)
        .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint)
        .Method("ScreenPointToRay", &Camera::ScreenPointToRay)
        .Method("ViewportPointToRay", &Camera::ViewportPointToRay)
        .ToString(&ObjectText);
    // Static properties are added by class name, once the class itself is bound. The getter is a
    // function and not a stored value, so a read can follow a change of main camera.
    wrap::StaticProperty(L, "Camera", "main", [] { return Camera::main(); });
    wrap::StaticProperty(L, "Camera", "allCameras", [] { return Camera::allCameras(); });
    // The count is taken from the same list allCameras gives, so the two agree: with two cameras
    // listed it is 2. The cast turns the unsigned size into the int other counts use.
    wrap::StaticProperty(L, "Camera", "allCamerasCount", [] { return static_cast<int>(Camera::allCameras().size()); });

    // Bound before Canvas, whose renderMode field is of this type.
    lua::EnumBuilder<Canvas::RenderMode>(L, "RenderMode")
        .Value("ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay)
        .Value("ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera)
        .Value("WorldSpace", Canvas::RenderMode::WorldSpace);
    // worldCamera goes through SetWorldCamera, unlike the plain fields around it, so the canvas
    // can handle the change of camera itself.
    ClassBuilder<Canvas>(L, Canvas::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("renderMode", &Canvas::renderMode)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
        .Field("planeDistance", &Canvas::planeDistance)
        .Property("worldCamera", &Canvas::worldCamera, &Canvas::SetWorldCamera)
        .ToString(&ObjectText);
}

// Two families are bound here: assets, which derive from Object, and the requests, which declare
// AsyncOperation as their root and so cannot be cast to Object through their bases.
void BindAssets(lua_State* L) {
    // Neither text nor bytes has a setter, so the asset's content is read-only for scripts.
    ClassBuilder<TextAsset>(L, TextAsset::kTypeName)
        .Base<Object>()
        .Property("text", &TextAsset::text)
        .Property("bytes", &TextAsset::bytes)
        .ToString(&ObjectText);
    // A prefab adds no members of its own; scripts get it as an Object and hand it to
    // Object.Instantiate.
    ClassBuilder<Prefab>(L, "Prefab").Base<Object>().ToString(&ObjectText);

    // The progress state shared by the requests below, which inherit isDone and progress by naming
    // this class as their base.
    ClassBuilder<AsyncOperation>(L, "AsyncOperation")
        .Property("isDone", &AsyncOperation::IsDone)
        .Property("progress", &AsyncOperation::Progress);
    // The result is asked from the request at each read and not captured here, so a script can
    // hold the request and read assetBundle later.
    ClassBuilder<AssetBundleCreateRequest>(L, "AssetBundleCreateRequest")
        .Base<AsyncOperation>()
        .Property("assetBundle", [](const AssetBundleCreateRequest& r) { return r.assetBundle(); });
    // Serves both the single and the whole-bundle load, which is why it offers asset and allAssets
    // side by side.
    ClassBuilder<AssetBundleRequest>(L, "AssetBundleRequest")
        .Base<AsyncOperation>()
        .Property("asset", [](const AssetBundleRequest& r) { return r.asset(); })
        .Property("allAssets", [](const AssetBundleRequest& r) { return r.allAssets(); });

    // LoadAsset and LoadAllAssets each have an Async twin. These are bound as plain member
    // pointers, so their arguments are those of the C++ methods and no defaults are filled in
    // here.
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
    // Answers questions about how bundles depend on each other; nothing bound here changes the
    // manifest.
    ClassBuilder<AssetBundleManifest>(L, AssetBundleManifest::kTypeName)
        .Base<Object>()
        .Method("GetAllDependencies", &AssetBundleManifest::GetAllDependencies)
        .Method("GetDirectDependencies", &AssetBundleManifest::GetDirectDependencies)
        .Method("GetAllAssetBundles", &AssetBundleManifest::GetAllAssetBundles)
        .ToString(&ObjectText);
}

}  // namespace

// Binds the core classes into one Lua state. The order runs from bases to derived classes: Object
// comes first, Component before Transform and Camera, and within the functions Transform before
// RectTransform and AsyncOperation before its requests. A new class fits in after the classes it
// names as bases.
void RegisterEngineCore(lua_State* L) {
    BindObject(L);
    BindGameObject(L);
    BindComponent(L);
    BindTransform(L);
    BindCamera(L);
    BindAssets(L);
}

}  // namespace gs
