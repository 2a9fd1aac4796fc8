#pragma once
namespace gs {
// Registers the animation module's component types with the ComponentRegistry.
void RegisterAnimationComponents();
}  // namespace gs
