#pragma once
// A text-mesh text: a label of the other text kind screens use. Here it is
// a Text in every respect (its fields, its measuring, its drawing), a type
// of its own only so that lookups can tell the two kinds apart.
#include "engine/ui/Text.h"

namespace gs {

class TextMeshProUGUI : public Text {
public:
    static constexpr std::string_view kTypeName = "TextMeshProUGUI";
    std::string_view TypeName() const override { return kTypeName; }
};

}  // namespace gs
