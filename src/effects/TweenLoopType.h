#pragma once
// How a tween component's animation repeats; handed to the tweening
// facility by its value name ("None", "Loop", "PingPong").
#include <cstdint>

namespace gs {

enum class TweenLoopType : std::int32_t { None = 0, Loop = 1, PingPong = 2 };

}  // namespace gs
