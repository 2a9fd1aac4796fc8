#pragma once
// Something drawn on a canvas: a mesh in its rectangle's local space, a
// colour and a material. Headless, nothing is drawn here; the frame capture
// draws what GetMesh and materialForRendering give, and a graphic with
// raycastTarget set is what the event system's raycast hits (UIRaycaster).
//
// The mesh is built by OnPopulateMesh (the plain graphic: one quad over its
// rectangle in its colour), then changed by the object's mesh modifiers. It
// is built again when asked for after SetVerticesDirty (and, after that
// call, at the start of the next frame), or once the rectangle or the
// colour differ from the ones it was built with.
//
// Masks (unless maskable is off): a stencil Mask above the graphic limits
// it to the shapes of the masks' graphics (StencilMasks; the stencil values
// are on materialForRendering), a RectMask2D on it or above it to a screen
// rectangle (ClipRect).
#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/IMaterialModifier.h"
#include "engine/ui/StencilMaterial.h"

namespace gs {

class Camera;
class Canvas;
class RectTransform;
class Texture2D;
class VertexHelper;

class Graphic : public Component, public IMaterialModifier {
public:
    Graphic();
    ~Graphic() override;

    static constexpr std::string_view kTypeName = "Graphic";
    std::string_view TypeName() const override { return kTypeName; }
    unsigned Steps() const override { return 0; }
    // Fields: raycastTarget (bool), color ([r, g, b, a]), material (a
    // material, see Material::FromDocument), maskable (bool).
    void ApplyFields(const nlohmann::json& fields, const ObjectResolver& refs) override;

    bool raycastTarget = true;
    glm::vec4 color{1.0f};
    // Whether masks above clip it.
    bool maskable = true;

    // The material set on the graphic, or the shared default ("UI/Default").
    std::shared_ptr<Material> material() const;
    // nullptr goes back to the default.
    void SetMaterial(std::shared_ptr<Material> material);
    static const std::shared_ptr<Material>& defaultMaterial();
    // The material after every material modifier of the object has had it.
    std::shared_ptr<Material> materialForRendering();
    // The masking step of the toolkit: under stencil masks, a copy of the
    // base material that draws only where all of them wrote (see Mask);
    // else the base material. A mask's own graphic gets its material from
    // the mask.
    std::shared_ptr<Material> GetModifiedMaterial(const std::shared_ptr<Material>& baseMaterial) override;
    // The graphics of the stencil masks that clip this one, outermost
    // first: it shows only where each of them draws (its mesh, less its
    // texture's see-through pixels). A mask's own graphic is clipped by the
    // masks above it, whether maskable or not.
    std::vector<Graphic*> StencilMasks() const;
    // Where the rectangle masks on this object and above it let it show, on
    // the screen (x, y, width, height; pixels from the bottom left, possibly
    // of no size), or nullopt when none clips it.
    std::optional<glm::vec4> ClipRect() const;
    // The texture drawn: the material's main texture (nullptr: plain white).
    virtual std::shared_ptr<Texture2D> mainTexture() const;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on this object or above it.
    Canvas* canvas() const;
    // The rectangle the mesh fills, in local space (x, y, width, height);
    // zero without a RectTransform.
    glm::vec4 GetPixelAdjustedRect() const;

    // Asks for the mesh to be built again: when next wanted, and at the
    // start of the next frame (as a canvas does before it draws) for a
    // graphic that is active and enabled then.
    void SetVerticesDirty();
    void SetMaterialDirty() { mMaterialDirty = true; }
    void SetAllDirty() {
        SetVerticesDirty();
        SetMaterialDirty();
    }
    bool IsVerticesDirty() const { return mVerticesDirty; }
    // The mesh, built first when needed (see above).
    const Mesh& GetMesh();
    // How many times the mesh has been built.
    int RebuildCount() const { return mRebuilds; }
    // The next frame's rebuild (see SetVerticesDirty).
    void RebuildQueued();

    // Whether a touch at `screenPos` hits this graphic once its rectangle
    // holds the point: every raycast filter on this object and above it, up
    // to the root canvas, must agree.
    bool Raycast(glm::vec2 screenPos, Camera* eventCamera) const;

protected:
    // Fills `vh` with this graphic's mesh.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // One quad over `rect` with texture coordinates `uv` (uMin, vMin, uMax,
    // vMax), in this graphic's colour.
    void AddQuad(VertexHelper& vh, const glm::vec4& rect, const glm::vec4& uv) const;

private:
    std::shared_ptr<Material> mMaterial;
    StencilMaterial mStencil;
    Mesh mMesh;
    bool mVerticesDirty = true;
    bool mQueued = false;  // waits for the next frame's rebuild
    bool mMaterialDirty = true;
    int mRebuilds = 0;
    glm::vec4 mBuiltRect{0.0f};
    glm::vec4 mBuiltColor{0.0f};
};

}  // namespace gs
