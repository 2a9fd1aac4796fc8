/*
 * Collects labels in one static list that grows with each Label call until BeginFrame empties it;
 * Labels returns a reference to that live list.
 */
#include "engine/core/GUI.h"

namespace gs {

namespace {
std::vector<GUILabel>& Records() {
    static std::vector<GUILabel> labels;
    return labels;
}
}  // namespace

void GUI::Label(const glm::vec4& rect, std::string text, const GUIStyle& style) {
    Records().push_back({rect, std::move(text), style});
}

const std::vector<GUILabel>& GUI::Labels() { return Records(); }

void GUI::BeginFrame() { Records().clear(); }

}  // namespace gs
