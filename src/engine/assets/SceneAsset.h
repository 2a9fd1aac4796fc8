#pragma once
// A scene: a JSON document listing root objects; loaded by name through the
// scene manager once its pack is open.
#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace gs {

class SceneAsset : public Object {
public:
    SceneAsset(std::string name, nlohmann::json doc) : Object(std::move(name)), mDoc(std::move(doc)) {}
    static constexpr std::string_view kTypeName = "SceneAsset";
    std::string_view TypeName() const override { return kTypeName; }
    const nlohmann::json& document() const { return mDoc; }

private:
    nlohmann::json mDoc;
};

}  // namespace gs
