#pragma once
namespace gs {
// Registers the UI module's component types with the ComponentRegistry.
void RegisterUIComponents();
}  // namespace gs
