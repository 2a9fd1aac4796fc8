#pragma once
namespace gs {
// Registers the scene behaviours with the ComponentRegistry.
void RegisterSceneComponents();
}  // namespace gs
