#pragma once
namespace gs {
// Registers the character-rig stand-in's component types with the ComponentRegistry.
void RegisterRigComponents();
}  // namespace gs
