#pragma once
// A shader, known by its name ("UI/Default", "Sprites/Default"). Headless,
// a shader is a name: materials keep their properties by name whatever the
// shader, and drawing reads the few it knows (see docs/formats.md).
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace gs {

class Shader : public Object {
public:
    explicit Shader(std::string name) : Object(std::move(name)) {}
    static constexpr std::string_view kTypeName = "Shader";
    std::string_view TypeName() const override { return kTypeName; }

    // The one shader of that name (made on first use; never nullptr: every
    // name is a shader here).
    static std::shared_ptr<Shader> Find(const std::string& name);
};

}  // namespace gs
