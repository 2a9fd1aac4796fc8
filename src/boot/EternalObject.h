#pragma once
#include "engine/core/Component.h"

namespace gs {

// Keeps its object, with its children, when another scene loads.
class EternalObject : public Component {
public:
    std::string_view TypeName() const override { return "EternalObject"; }
    unsigned Steps() const override { return 0; }
    void Awake() override;
};

}  // namespace gs
