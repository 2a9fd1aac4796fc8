#pragma once
// The live link between two points of a puzzle: a two-point line whose
// texture is a sheet of ColCount x RowCount frames, showing one frame at a
// time, chosen at random and never the same twice in a row, every SpaceTime
// seconds. Frame k is at column k % ColCount and row k / ColCount, rows from
// the texture's bottom edge; the last cell of the sheet is never drawn.
//
// A sheet of fewer than 3 frames has no second frame to change to: it holds
// the frame it shows (the points still follow every SpaceTime).
#include <glm/glm.hpp>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace gs {

class LineRenderer;
class Material;

class LinkPuzzleBehaviour : public Component {
public:
    static constexpr std::string_view kTypeName = "LinkPuzzleBehaviour";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    // Fields: EndPosition, StartPosition ([x, y, z]), ColCount, RowCount,
    // SpaceTime.
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;
    // The line on this object and its own material.
    void Awake() override;
    // One frame's share of the sheet, fixed here, becomes the texture scale.
    void Start() override;
    void Update() override;

    glm::vec3 EndPosition{0.0f};
    glm::vec3 StartPosition{0.0f};
    int ColCount = 1;
    int RowCount = 1;
    float SpaceTime = 0.1f;

    // The frame shown last.
    int index() const { return _index; }
    glm::vec2 size() const { return _size; }

private:
    float _time = 0.0f;
    Handle<LineRenderer> _lineRender;
    std::shared_ptr<Material> _lineRenderMat;
    glm::vec2 _size{1.0f};
    int _index = 0;
};

}  // namespace gs
