#pragma once
// A named object reference for scripts: screens set `name` and `value`, and
// scripts read them (or make their own with CommonSelector()).
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace gs {

class CommonSelector : public Component {
public:
    std::string_view TypeName() const override { return "CommonSelector"; }
    unsigned Steps() const override { return 0; }
    // Fields: name (string), value (an object reference).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    std::string name = "Default";
    // nullptr once the object is gone.
    Object* value() const;
    void SetValue(Object* obj) { mValue = obj ? obj->weak_from_this() : std::weak_ptr<Object>(); }

private:
    std::weak_ptr<Object> mValue;
};

}  // namespace gs
