#pragma once
namespace gs {
// Registers the engine's own component types with the ComponentRegistry.
void RegisterEngineComponents();
}  // namespace gs
