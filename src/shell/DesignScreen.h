#pragma once
// The design screen the game is laid out for, in world units: what
// GameManager hands scripts and what the main camera fits to the device.
namespace gs::DesignScreen {

inline constexpr float kWidth = 7.5f;
inline constexpr float kHeight = 13.34f;

}  // namespace gs::DesignScreen
