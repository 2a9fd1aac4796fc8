/*
 * Loads the id that GetId returns from the scene fields.
 */
#include "ui/TutorialUIHeightLight.h"

#include "engine/core/JsonFields.h"

namespace gs {

void TutorialUIHeightLight::ApplyFields(const nlohmann::json& f, const ObjectResolver&) { ReadField(f, "m_Id", m_Id); }

}  // namespace gs
