#pragma once
namespace gs {
// Registers the render module's component types with the ComponentRegistry.
void RegisterRenderComponents();
}  // namespace gs
