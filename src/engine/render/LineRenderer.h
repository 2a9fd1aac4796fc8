#pragma once
// Draws a line through a list of points, its width and colour running from
// the start values to the end values along it. Points are in world space,
// or in the object's own space when useWorldSpace is off.
#include <glm/glm.hpp>

#include <optional>
#include <vector>

#include "engine/render/Renderer.h"

namespace gs {

class LineRenderer : public Renderer {
public:
    enum class TextureMode { Stretch = 0, Tile = 1, DistributePerSegment = 2, RepeatPerSegment = 3 };

    static constexpr std::string_view kTypeName = "LineRenderer";
    std::string_view TypeName() const override { return kTypeName; }
    // Fields: the renderer's, and positions (an array of [x, y, z]),
    // startWidth, endWidth, startColor, endColor, useWorldSpace, loop,
    // textureMode (0 to 3).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    // The most points a line holds; a longer count is cut to it.
    static constexpr int kMaxPositions = 65536;

    int positionCount() const { return static_cast<int>(mPositions.size()); }
    // New points are at the origin; a negative count counts as 0.
    void SetPositionCount(int count);
    // nullopt for an index out of range.
    std::optional<glm::vec3> GetPosition(int index) const;
    // False (nothing changes) for an index out of range.
    bool SetPosition(int index, const glm::vec3& position);
    void SetPositions(std::vector<glm::vec3> positions);
    const std::vector<glm::vec3>& positions() const { return mPositions; }

    float startWidth = 1.0f;
    float endWidth = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    bool useWorldSpace = true;
    bool loop = false;
    TextureMode textureMode = TextureMode::Stretch;

private:
    std::vector<glm::vec3> mPositions;
};

}  // namespace gs
