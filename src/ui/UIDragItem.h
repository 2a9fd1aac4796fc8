#pragma once
// One cell of the looping carousel (CustomtLoopScrollRect): the data item it
// shows and its offset from the ring's centre, in ring units (the whole ring
// is 1).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Handle.h"

namespace gs {

class UIDragItem : public Component {
public:
    static constexpr std::string_view kTypeName = "UIDragItem";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }

    Handle<RectTransform> m_RectTran;  // the cell's own rectangle, found at first use
    int m_RealIndex = 0;
    float m_CenterOffsetX = 0.0f;

    float CenterOffsetX() const { return m_CenterOffsetX; }
    void SetCenterOffsetX(float x) { m_CenterOffsetX = x; }
    int RealIndex() const { return m_RealIndex; }
    void SetRealIndex(int i) { m_RealIndex = i; }
    // The rectangle's anchored position.
    glm::vec2 Position();
    void SetPosion(glm::vec2 pos);
    // Local scale (s, s, s).
    void SetScale(float s);
    // Local rotation (0, 0, a), in degrees.
    void SetAngleZ(float a);

private:
    RectTransform* Rect();
};

}  // namespace gs
