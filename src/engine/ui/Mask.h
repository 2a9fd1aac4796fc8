#pragma once
// A stencil mask: the graphic on its object limits where the graphics
// below it show, to the shape that graphic draws (its mesh, less the
// see-through pixels of its texture). With showMaskGraphic off the mask's
// own graphic shapes the mask and is not seen. Masks nest: a graphic below
// several shows where all of them are drawn. Touches outside the mask's
// rectangle reach nothing below it.
//
// The stencil rule, as a stencil buffer of eight bits would keep it: the
// mask at depth d (d masks above it, up to the root canvas or a nested
// canvas that sorts on its own, where the count starts again) writes bit d
// where the masks above have all written theirs; the graphics below it
// draw only where bits 0 .. d are all set. A ninth level has no room and
// is ignored (one error line): its graphic draws as any graphic below the
// eight. The values are on each graphic's
// materialForRendering (StencilMaterial); what clips a graphic, for the
// frame capture, is Graphic::StencilMasks.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/IMaterialModifier.h"
#include "engine/ui/StencilMaterial.h"

namespace gs {

class Graphic;
class Transform;

class Mask : public Component, public IMaterialModifier, public ICanvasRaycastFilter {
public:
    static constexpr std::string_view kTypeName = "Mask";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: showMaskGraphic (bool).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    static constexpr int kMaxDepth = 8;

    bool showMaskGraphic = true;

    // The graphic on this object (nullptr: none, and the mask does nothing).
    Graphic* graphic() const;
    // Active, enabled, and with an active, enabled graphic.
    bool MaskEnabled() const;
    // Enabled and no deeper than kMaxDepth.
    bool InEffect() const;

    // The masks in effect above `t` (from its parent up to the root canvas
    // or a canvas with overrideSorting), outermost first, at most kMaxDepth.
    static std::vector<Mask*> MasksAbove(const Transform* t);

    // The mask graphic's own material: writing its bit (see above).
    std::shared_ptr<Material> GetModifiedMaterial(const std::shared_ptr<Material>& baseMaterial) override;
    // Inside the mask's rectangle (or the mask is off).
    bool IsRaycastLocationValid(glm::vec2 screenPos, Camera* eventCamera) override;

private:
    StencilMaterial mStencil;
    bool mWarned = false;
};

}  // namespace gs
