#pragma once
// Running the layout: sizes asked bottom up, rectangles set top down, widths
// before heights (see ILayoutElement). Only active objects take part.
//
// The UI is laid out once a frame, in its late step, by the first layout
// controller or scroll view to get there (RebuildForFrame), and at once
// when asked (ForceRebuildLayoutImmediate, ForceUpdateCanvases). A pass
// starts at every layout root: the topmost rectangle above an enabled
// layout controller reached through layout groups only.
namespace gs {

class Component;
class RectTransform;

class LayoutRebuilder {
public:
    // Lays out `layoutRoot` and everything below it now.
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // Canvas.ForceUpdateCanvases: the canvas scalers applied, the root
    // canvases sized to the screen, and every layout root laid out, now.
    static void ForceUpdateCanvases();
    // ForceUpdateCanvases, unless it already ran for this frame's late step.
    static void RebuildForFrame();

    // The enabled components that call RebuildForFrame: layout controllers
    // (which the passes start from) and scroll views (their OnEnable and
    // OnDisable).
    static void Register(Component* member);
    static void Unregister(Component* member);
};

}  // namespace gs
