// The engine's base classes as scripts see them: objects, scene objects,
// components, transforms, text assets. Engine objects are weak handles.
#include <string>

#include "engine/AssetBundle.h"
#include "engine/AssetBundleManifest.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/TextAsset.h"
#include "engine/World.h"
#include "scripting/Wraps.h"
#include "scripting/lua/ClassBuilder.h"

namespace gs {

void RegisterEngineCore(lua_State* L) {
    using lua::ClassBuilder;
    ClassBuilder<Object>(L, "Object")
        .Property("name", &Object::GetName, [](Object& o, std::string n) { o.SetName(std::move(n)); })
        .Method("GetInstanceID", &Object::GetInstanceID)
        .ToString([](const Object& o) { return std::string(o.TypeName()) + " " + o.GetName(); });

    ClassBuilder<GameObject>(L, "GameObject")
        .Base<Object>()
        .Property("transform", [](const GameObject& g) { return g.transform(); })
        .Property("activeSelf", &GameObject::activeSelf)
        .Property("activeInHierarchy", &GameObject::activeInHierarchy)
        .Method("SetActive", &GameObject::SetActive)
        .Static("Find", [](std::string name) { return World::Main().Find(name); });

    ClassBuilder<Component>(L, "Component")
        .Base<Object>()
        .Property("gameObject", [](const Component& c) { return c.gameObject(); })
        .Property("transform", [](const Component& c) { return c.transform(); })
        .Property("enabled", &Component::GetEnabled, &Component::SetEnabled)
        .Property("isActiveAndEnabled", &Component::IsActiveAndEnabled);

    ClassBuilder<Transform>(L, "Transform")
        .Base<Component>()
        .Base<Object>()
        .Property("parent", &Transform::parent, [](Transform& t, Transform* p) { t.SetParent(p); })
        .Property("childCount", &Transform::childCount)
        .Method("GetChild", &Transform::GetChild)
        .Method("Find", [](const Transform& t, std::string path) { return t.Find(path); })
        .Method("SetParent", [](Transform& t, Transform* p) { t.SetParent(p); })
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling);

    ClassBuilder<RectTransform>(L, "RectTransform").Base<Transform>().Base<Component>().Base<Object>();
    ClassBuilder<Camera>(L, "Camera")
        .Base<Component>()
        .Base<Object>()
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("orthographic", &Camera::orthographic);
    ClassBuilder<Canvas>(L, "Canvas").Base<Component>().Base<Object>().Field("sortingOrder", &Canvas::sortingOrder);

    ClassBuilder<TextAsset>(L, "TextAsset")
        .Base<Object>()
        .Property("text", &TextAsset::text)
        .Property("bytes", &TextAsset::bytes);
    ClassBuilder<Prefab>(L, "Prefab").Base<Object>();
    ClassBuilder<AssetBundle>(L, "AssetBundle")
        .Base<Object>()
        .Method("LoadAsset", &AssetBundle::LoadAsset)
        .Method("LoadAllAssets", &AssetBundle::LoadAllAssets)
        .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
        .Method("Unload", &AssetBundle::Unload);
    ClassBuilder<AssetBundleManifest>(L, "AssetBundleManifest")
        .Base<Object>()
        .Method("GetAllDependencies", &AssetBundleManifest::GetAllDependencies)
        .Method("GetDirectDependencies", &AssetBundleManifest::GetDirectDependencies)
        .Method("GetAllAssetBundles", &AssetBundleManifest::GetAllAssetBundles);
}

}  // namespace gs
