#pragma once
namespace gs {
// Registers the effect components with the component registry, so scenes
// and templates can carry them.
void RegisterEffectsComponents();
}  // namespace gs
