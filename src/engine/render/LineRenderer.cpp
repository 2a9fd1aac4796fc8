/*
 * Loads a line's points and look from JSON fields and guards access to the point list. Loading and
 * SetPositions replace the whole list, SetPositionCount resizes it, and SetPosition changes a
 * point that already exists but never adds one.
 */
#include "engine/render/LineRenderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/JsonFields.h"

namespace gs {

void LineRenderer::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    Renderer::ApplyFields(f, refs);
    // A missing or null field keeps the current points, while an empty array clears them.
    if (auto p = f.find("positions"); p != f.end() && !p->is_null()) {
        if (!p->is_array()) throw SceneDocumentError("field 'positions' must be an array of [x, y, z]");
        // Gathered in a local list first, so a bad entry that throws leaves the old points whole.
        std::vector<glm::vec3> points;
        for (const auto& v : *p) {
            glm::vec3 point;
            detail::ReadVec<3>(v, "positions", point);
            points.push_back(point);
        }
        SetPositions(std::move(points));
    }
    ReadField(f, "startWidth", startWidth);
    ReadField(f, "endWidth", endWidth);
    ReadField(f, "startColor", startColor);
    ReadField(f, "endColor", endColor);
    ReadField(f, "useWorldSpace", useWorldSpace);
    ReadField(f, "loop", loop);
    int mode = static_cast<int>(textureMode);
    if (ReadField(f, "textureMode", mode)) {
        if (mode < 0 || mode > 3) throw SceneDocumentError("field 'textureMode' must be 0 to 3");
        textureMode = static_cast<TextureMode>(mode);
    }
}

void LineRenderer::SetPositionCount(int count) {
    // Clamped before the cast, since -1 would turn into a huge size: -1 gives 0 points and 70000
    // gives 65536.
    mPositions.resize(static_cast<std::size_t>(std::clamp(count, 0, kMaxPositions)), glm::vec3(0.0f));
}

std::optional<glm::vec3> LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return std::nullopt;
    return mPositions[static_cast<std::size_t>(index)];
}

bool LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= positionCount()) return false;
    mPositions[static_cast<std::size_t>(index)] = position;
    return true;
}

void LineRenderer::SetPositions(std::vector<glm::vec3> positions) {
    if (positions.size() > static_cast<std::size_t>(kMaxPositions)) positions.resize(kMaxPositions);
    mPositions = std::move(positions);
}

}  // namespace gs
