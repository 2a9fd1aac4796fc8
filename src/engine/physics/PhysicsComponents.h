#pragma once
namespace gs {
// Registers the physics module's component types with the ComponentRegistry.
void RegisterPhysicsComponents();
}  // namespace gs
