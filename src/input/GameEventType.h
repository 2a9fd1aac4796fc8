#pragma once
// The gesture kinds scripts subscribe to.
#include <cstdint>

namespace gs {

enum class GameEventType : std::int32_t {
    TouchDown = 0,
    TouchUp = 1,
    Click = 2,
    DoubleClick = 3,
    Move = 4,
    Zoom = 5,
    LongPressBegin = 6,
    LongPressEnd = 7,
};

}  // namespace gs
