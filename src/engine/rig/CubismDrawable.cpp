/*
 * Loads a drawable part's fields from a scene document; without a 'sprite' key the part keeps the
 * sprite it has.
 */
#include "engine/rig/CubismDrawable.h"

#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"

namespace gs {

void CubismDrawable::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ReadField(f, "rect", rect);
    if (auto s = f.find("sprite"); s != f.end()) sprite = refs.ResolveAssetAs<Sprite>(*s, "sprite");
    ReadField(f, "color", color);
    ReadField(f, "drawOrder", drawOrder);
}

}  // namespace gs
