#pragma once
// Feeds the event system on its own object from the engine's input state,
// as a device's or a desktop's input would: UI events then arrive in the
// frame the input does, whether the input came from the host, a test or an
// input script.
//
// The event system has one pointer. A touch drives it while there is one:
// the first finger down is followed until it lifts (pointer down where it
// landed, a move whenever it moved, pointer up where it lifted); other
// fingers are not seen. Without touches the mouse drives it: a move whenever
// the pointer moved (hover, or a drag while pressed), pointer down where the
// primary button went down, pointer up where it came up. A turn of the wheel
// scrolls where the mouse is, by 10 lines per unit of the wheel's axis (a
// notch of 0.1 is one line up).
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace gs {

class EventSystem;

class StandaloneInputModule : public Component {
public:
    static constexpr std::string_view kTypeName = "StandaloneInputModule";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return kUpdate; }
    void Update() override;

private:
    void Touches(EventSystem& es);
    void Mouse(EventSystem& es);

    int mFinger = -1;  // the touch being followed, or -1
    glm::vec2 mFingerAt{0.0f};
    glm::vec2 mMouseAt{0.0f};
};

}  // namespace gs
