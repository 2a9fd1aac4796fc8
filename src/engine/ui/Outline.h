#pragma once
// An outline round a graphic of its object: four shadow copies of its mesh,
// moved by (+-x, +-y) of effectDistance, beneath it in effectColor.
#include "engine/ui/Shadow.h"

namespace gs {

class Outline : public Shadow {
public:
    static constexpr std::string_view kTypeName = "Outline";
    std::string_view TypeName() const override { return kTypeName; }
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace gs
