#pragma once
// An object template: a JSON document describing an object tree, cloned into
// the scene by Instantiate (engine/SceneDocument.h).
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace gs {

class Prefab : public Object {
public:
    Prefab(std::string name, nlohmann::json doc) : Object(std::move(name)), mDoc(std::move(doc)) {}
    std::string_view TypeName() const override { return "GameObject"; }
    const nlohmann::json& document() const { return mDoc; }

private:
    nlohmann::json mDoc;
};

}  // namespace gs
