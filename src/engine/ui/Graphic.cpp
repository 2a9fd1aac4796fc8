/*
 * Decides when a graphic's mesh is rebuilt, and works out its material, clipping and raycast
 * answer from the object's components and its parents. A change marks the mesh dirty and puts the
 * graphic in one process-wide queue; a frame-start hook then reaches RebuildQueued, which builds
 * through GetMesh. A GetMesh call before that does the work early and leaves the queued one
 * nothing to build. The mesh is cached, while the material modifiers run on every request.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/VertexHelper.h"

namespace gs {

namespace {
// Graphics whose meshes were asked for again, built at the start of the
// next frame. Kept until the process ends, as the world is.
struct RebuildQueue {
    // Weak, so waiting here does not keep a graphic alive; Flush skips those that have gone by
    // then.
    std::vector<std::weak_ptr<Object>> waiting;
    void Flush() {
        // A build may ask for others: they wait for the frame after.
        auto now = std::move(waiting);
        // A moved-from vector is only promised to be valid, not empty, so it is emptied before
        // builds push into it.
        waiting.clear();
        for (const auto& w : now) {
            auto p = w.lock();
            auto* g = p && !p->IsDestroyed() ? dynamic_cast<Graphic*>(p.get()) : nullptr;
            if (g) g->RebuildQueued();
        }
    }
};
RebuildQueue& Queue() {
    // The hook is registered once, on the first request, and its captured pointer stays good
    // because the queue is never deleted.
    static RebuildQueue* q = [] {
        auto* made = new RebuildQueue();
        World::AddFrameStartHook([made] { made->Flush(); });
        return made;
    }();
    return *q;
}
}  // namespace

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::ApplyFields(const nlohmann::json& f, const ObjectResolver& refs) {
    ReadField(f, "raycastTarget", raycastTarget);
    ReadField(f, "color", color);
    ReadField(f, "maskable", maskable);
    // A missing or null material leaves the current one in place, unlike SetMaterial(nullptr).
    if (auto m = f.find("material"); m != f.end() && !m->is_null()) SetMaterial(Material::FromDocument(*m, refs));
    SetAllDirty();
}

const std::shared_ptr<Material>& Graphic::defaultMaterial() {
    // One instance serves every graphic without a material of its own, so a change made to it
    // shows on all of them.
    static const auto shared = std::make_shared<Material>("UI/Default");
    return shared;
}

void Graphic::SetVerticesDirty() {
    // Set before the early returns, so a graphic that is already queued or not yet owned still
    // rebuilds in GetMesh.
    mVerticesDirty = true;
    if (mQueued) return;
    std::weak_ptr<Object> self = weak_from_this();
    if (self.expired()) return;  // not owned yet: built when first wanted
    Queue().waiting.push_back(std::move(self));
    mQueued = true;
}

void Graphic::RebuildQueued() {
    // Cleared even when nothing is built; otherwise a graphic that was inactive at this point
    // could never be queued again. It stays dirty and builds on a later GetMesh.
    mQueued = false;
    if (mVerticesDirty && IsActiveAndEnabled()) GetMesh();
}

std::shared_ptr<Material> Graphic::material() const { return mMaterial ? mMaterial : defaultMaterial(); }

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    mMaterial = std::move(material);
    SetMaterialDirty();
}

std::shared_ptr<Material> Graphic::materialForRendering() {
    std::shared_ptr<Material> m = material();
    if (!gameObject()) return m;
    // A modifier may add or remove components: walk a snapshot, checking
    // each one is still there before it is asked.
    auto comps = gameObject()->components();
    for (const auto& c : comps) {
        if (c->IsDestroyed() || c->IsDestroyPending()) continue;
        if (auto* mod = dynamic_cast<IMaterialModifier*>(c.get())) m = mod->GetModifiedMaterial(m);
    }
    mMaterialDirty = false;
    return m;
}

namespace {
Mask* OwnMask(const Graphic& g) {
    Mask* m = g.gameObject() ? g.gameObject()->GetComponent<Mask>() : nullptr;
    return m && m->InEffect() ? m : nullptr;
}
}  // namespace

std::shared_ptr<Material> Graphic::GetModifiedMaterial(const std::shared_ptr<Material>& baseMaterial) {
    if (!maskable || OwnMask(*this)) return baseMaterial;
    const int depth = static_cast<int>(Mask::MasksAbove(transform()).size());
    if (depth == 0) return baseMaterial;
    // One low bit for each mask above: two masks give (1 << 2) - 1 = 3. Equal tests the stencil
    // against that value, and Keep leaves the stencil as it was.
    const int bits = (1 << depth) - 1;
    return mStencil.For(baseMaterial, {bits, StencilMaterial::Keep, StencilMaterial::Equal, StencilMaterial::kColorAll, bits, 0});
}

std::vector<Graphic*> Graphic::StencilMasks() const {
    std::vector<Graphic*> out;
    if (!maskable && !OwnMask(*this)) return out;
    for (Mask* m : Mask::MasksAbove(transform())) out.push_back(m->graphic());
    return out;
}

std::optional<glm::vec4> Graphic::ClipRect() const {
    if (!maskable) return std::nullopt;
    // Rectangles (x, y, width, height): their overlap, empty when none.
    auto overlap = [](const glm::vec4& a, const glm::vec4& b) {
        // For (0, 0, 100, 100) and (60, 40, 100, 100), lo is (60, 40) and hi is (100, 100), giving
        // (60, 40, 40, 60). Rectangles that do not meet would give a negative size, which is
        // raised to zero.
        const glm::vec2 lo = glm::max(glm::vec2(a), glm::vec2(b));
        const glm::vec2 hi = glm::min(glm::vec2(a) + glm::vec2(a.z, a.w), glm::vec2(b) + glm::vec2(b.z, b.w));
        return glm::vec4(lo, glm::max(hi - lo, glm::vec2(0.0f)));
    };
    std::optional<glm::vec4> clip;
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        auto* m = go->GetComponent<RectMask2D>();
        if (auto r = m && m->IsActiveAndEnabled() ? m->ScreenClipRect() : std::nullopt)
            clip = clip ? overlap(*clip, *r) : *r;
        // Tested after the mask on the same object, so a mask on the root canvas still clips and
        // those above it do not.
        if (auto* c = go->GetComponent<Canvas>(); c && c->IsActiveAndEnabled() && c->isRootCanvas()) break;
    }
    return clip;
}

std::shared_ptr<Texture2D> Graphic::mainTexture() const { return material()->mainTexture(); }

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->GetEnabled()) return c;
    return nullptr;
}

glm::vec4 Graphic::GetPixelAdjustedRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rect() : glm::vec4(0.0f);
}

const Mesh& Graphic::GetMesh() {
    glm::vec4 r = GetPixelAdjustedRect();
    // The rectangle and colour are compared as well as the flag, because colour is a public field
    // that can be written without SetVerticesDirty.
    if (!mVerticesDirty && r == mBuiltRect && color == mBuiltColor) return mMesh;
    VertexHelper vh;
    OnPopulateMesh(vh);
    if (gameObject()) {
        auto comps = gameObject()->components();
        for (const auto& c : comps) {
            // Unlike the walk in materialForRendering, this one passes over disabled components
            // too.
            if (c->IsDestroyed() || c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
            if (auto* mod = dynamic_cast<IMeshModifier*>(c.get())) mod->ModifyMesh(vh);
        }
    }
    vh.FillMesh(mMesh);
    mVerticesDirty = false;
    mBuiltRect = r;
    mBuiltColor = color;
    ++mRebuilds;
    return mMesh;
}

void Graphic::AddQuad(VertexHelper& vh, const glm::vec4& r, const glm::vec4& uv) const {
    // The rectangle is a corner and a size, while uv is two corners: (10, 20, 30, 40) spans (10,
    // 20) to (40, 60), and uv goes through as it is.
    vh.AddQuad({r.x, r.y}, {r.x + r.z, r.y + r.w}, Color32::FromColor(color), {uv.x, uv.y}, {uv.z, uv.w});
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    AddQuad(vh, GetPixelAdjustedRect(), {0.0f, 0.0f, 1.0f, 1.0f});
}

bool Graphic::Raycast(glm::vec2 screenPos, Camera* eventCamera) const {
    // Filters are asked and answer; none of them changes the tree.
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        for (const auto& c : go->components()) {
            if (c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
            if (auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c.get()))
                if (!filter->IsRaycastLocationValid(screenPos, eventCamera)) return false;
        }
        // The root canvas's own filters have been asked by now; nothing above it has a say.
        if (auto* c = go->GetComponent<Canvas>(); c && c->IsActiveAndEnabled() && c->isRootCanvas()) break;
    }
    return true;
}

}  // namespace gs
