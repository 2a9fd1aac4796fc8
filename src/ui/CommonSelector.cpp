#include "ui/CommonSelector.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"

namespace gs {

void CommonSelector::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ReadField(f, "name", name);
    if (auto v = f.find("value"); v != f.end()) SetValue(refs.Resolve(*v));
}

Object* CommonSelector::value() const {
    auto p = mValue.lock();
    return p && !p->IsDestroyed() ? p.get() : nullptr;
}

}  // namespace gs
