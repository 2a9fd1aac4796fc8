#pragma once
// The immediate-mode GUI pass. The headless engine records what would be
// drawn; the host and tests read the records of the last frame.
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace gs {

struct GUIStyle {
    int fontSize = 14;
    glm::vec4 textColor{1.0f};
    bool background = false;
};

struct GUILabel {
    glm::vec4 rect;  // x, y, width, height in screen pixels from the top-left
    std::string text;
    GUIStyle style;
};

class GUI {
public:
    // Records a label for this frame's pass.
    static void Label(const glm::vec4& rect, std::string text, const GUIStyle& style);
    // Labels recorded in the last GUI pass.
    static const std::vector<GUILabel>& Labels();

private:
    friend class World;
    static void BeginFrame();
};

}  // namespace gs
