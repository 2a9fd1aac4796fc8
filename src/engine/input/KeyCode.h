#pragma once
// Keys the input state knows. Escape is the back key on devices.
namespace gs {

enum class KeyCode { Escape = 27 };

}  // namespace gs
