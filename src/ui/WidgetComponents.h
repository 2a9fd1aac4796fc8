#pragma once
namespace gs {
// Registers the widgets with the component registry, so screens and
// templates can carry them.
void RegisterWidgetComponents();
}  // namespace gs
