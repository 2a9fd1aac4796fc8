#pragma once
#include "engine/core/Component.h"

namespace gs {

// Keeps its object, with its children, when another scene loads.
class EternalObject : public Component {
public:
    static constexpr std::string_view kTypeName = "EternalObject";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    void Awake() override;
};

}  // namespace gs
