/*
 * Loads the hand-set sizes and priority into the fields the getters return directly; negative
 * sizes are stored unchanged, since to the layout they mean that nothing is asked.
 */
#include "engine/uikit/LayoutElement.h"

#include "engine/core/JsonFields.h"

namespace gs {

void LayoutElement::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "ignoreLayout", ignoreLayout);
    ReadField(f, "minWidth", m_MinWidth);
    ReadField(f, "minHeight", m_MinHeight);
    ReadField(f, "preferredWidth", m_PreferredWidth);
    ReadField(f, "preferredHeight", m_PreferredHeight);
    ReadField(f, "flexibleWidth", m_FlexibleWidth);
    ReadField(f, "flexibleHeight", m_FlexibleHeight);
    ReadField(f, "layoutPriority", m_LayoutPriority);
}

}  // namespace gs
