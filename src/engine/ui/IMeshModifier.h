#pragma once
// A component that changes the mesh a graphic of its object built (an
// outline, a shadow), after the graphic filled it, in component order.
namespace gs {

class VertexHelper;

class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

}  // namespace gs
