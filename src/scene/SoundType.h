#pragma once
namespace gs {
// The kinds of UI sound ButtonSound asks the sound manager for.
enum class SoundType { Click = 0 };
}  // namespace gs
