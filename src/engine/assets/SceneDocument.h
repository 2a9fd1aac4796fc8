#pragma once
// Scene and template documents (JSON), instantiated into the world.
//
// An object:   {"name": "Dlg", "active": true, "rect": false, "tag": "Untagged", "layer": 0,
//               "transform": {"localPosition": [0,0,0], ...},
//               "components": [{"type": "LuaBehaviour", "enabled": true,
//                               "fields": {...}}],
//               "children": [ <object>, ... ]}
// A template:  an object.
// A scene:     {"name": "Main", "objects": [ <object>, ... ]}
//
// A field that refers to another object of the same document is written
// {"ref": "Path/To/Child"}: a "/"-separated path of names from the
// template's root (the empty path is the root itself) or, in a scene, from a
// root object's name.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"

namespace gs {

class GameObject;
class Transform;

class SceneDocument {
public:
    // Instantiates a template under `parent` (nullptr: as a root). Throws
    // SceneDocumentError for an unknown component type or a bad field; the
    // world is unchanged then. nullptr when the instance's own steps (an
    // Awake, an OnEnable) destroyed it at once.
    static GameObject* InstantiateTemplate(const nlohmann::json& doc, Transform* parent = nullptr,
                                           const std::string& nameOverride = "");
    // Instantiates a scene's objects as roots; returns them. `beforeAdopt`
    // runs once the whole scene is built and its fields set, just before its
    // objects enter the world; a bad document throws before it runs. Roots
    // that destroyed themselves at once are not returned.
    static std::vector<GameObject*> InstantiateScene(const nlohmann::json& doc,
                                                     const std::function<void()>& beforeAdopt = {});
};

}  // namespace gs
