#pragma once
// A timed pose of a walker: the animation and how long it lasts.
#include <string>

namespace gs {

struct ActionInfo {
    std::string m_AnimName = "Idle";
    float m_ActionTime = 3.0f;
};

}  // namespace gs
