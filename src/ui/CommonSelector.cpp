/*
 * Fills the selector's name and object from a screen's JSON fields.
 */
#include "ui/CommonSelector.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"

namespace gs {

void CommonSelector::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ReadField(f, "name", name);
    // Without a "value" field the object already held stays.
    if (auto v = f.find("value"); v != f.end()) SetValue(refs.Resolve(*v));
}

}  // namespace gs
