#pragma once
namespace gs {
// Registers the UI toolkit's layout and scroll components with the
// component registry, so documents can name them.
void RegisterUIKitComponents();
}  // namespace gs
