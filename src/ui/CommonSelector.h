#pragma once
// A named object reference for scripts: screens set `name` and `value`, and
// scripts read them (or make their own with CommonSelector()).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace gs {

class CommonSelector : public Component {
public:
    static constexpr std::string_view kTypeName = "CommonSelector";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: name (string), value (an object reference).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    std::string name = "Default";
    // nullptr once the object is gone.
    Object* value() const { return mValue.Get(); }
    void SetValue(Object* obj) { mValue = obj; }

private:
    Handle<Object> mValue;
};

}  // namespace gs
