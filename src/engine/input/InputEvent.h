#pragma once
// One change to the input state: what a host, a test or an input script
// feeds to Input. Fingers are told apart by number; positions are screen
// pixels with the origin at the bottom left.
#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace gs {

struct InputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, MouseDown, MouseMove, MouseUp, Key, Wheel, Quit };

    Kind kind = Kind::Quit;
    int finger = 0;                 // touch events
    glm::vec2 position{0.0f};       // touch and mouse down and move
    float value = 0.0f;             // wheel: the axis
    KeyCode key = KeyCode::Escape;  // key: the key that goes down

    static InputEvent TouchDown(int finger, glm::vec2 p) { return {Kind::TouchDown, finger, p}; }
    static InputEvent TouchMove(int finger, glm::vec2 p) { return {Kind::TouchMove, finger, p}; }
    static InputEvent TouchUp(int finger) { return {Kind::TouchUp, finger}; }
    static InputEvent MouseDown(glm::vec2 p) { return {Kind::MouseDown, 0, p}; }
    static InputEvent MouseMove(glm::vec2 p) { return {Kind::MouseMove, 0, p}; }
    static InputEvent MouseUp() { return {Kind::MouseUp}; }
    static InputEvent KeyDown(KeyCode k) { return {Kind::Key, 0, {}, 0.0f, k}; }
    static InputEvent Wheel(float axis) { return {Kind::Wheel, 0, {}, axis}; }
    static InputEvent Quit() { return {Kind::Quit}; }

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace gs
