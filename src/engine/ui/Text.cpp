#include "engine/ui/Text.h"

#include "engine/core/JsonFields.h"

namespace gs {

void Text::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    Graphic::ApplyFields(f, refs);
    ReadField(f, "text", text);
    if (ReadField(f, "fontSize", fontSize) && fontSize < 1)
        throw SceneDocumentError("field 'fontSize' must be at least 1");
}

}  // namespace gs
