/*
 * Names the platforms by fixed 32-bit values, with Editor as zero.
 */
#pragma once
#include <cstdint>

namespace gs {

enum class PlatformType : std::int32_t { Editor = 0, Windows = 1, Ios = 2, Android = 3 };

}  // namespace gs
