#pragma once
// A text label. Headless, nothing is drawn; the text, its size and its colour
// are what the UI shows and what tests read.
#include <string>

#include "engine/ui/Graphic.h"

namespace gs {

class Text : public Graphic {
public:
    std::string_view TypeName() const override { return "Text"; }
    // Fields: text (string), fontSize (integer, at least 1), color, raycastTarget.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    std::string text;
    int fontSize = 14;
};

}  // namespace gs
