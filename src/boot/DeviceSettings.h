#pragma once
// The device the headless shell pretends to be, from the build settings:
// the screen's size and density, the current profile's safe area, and the
// sorting layers of the render model.
#include <optional>
#include <string>

namespace gs {

// Applies them; an error naming the setting when one does not make sense
// (a safe area that is not four numbers or does not lie on the screen).
std::optional<std::string> ApplyDeviceSettings();

}  // namespace gs
