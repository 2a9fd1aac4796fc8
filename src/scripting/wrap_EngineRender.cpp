// The render model as scripts see it: shaders and materials, textures and
// sprites, renderers and sorting layers, rays, the physics queries and
// their colliders, the quality settings, and the character-rig stand-in
// (render controller, drawable parts, ray caster).
//
// Materials made by scripts (Material(shader), Material(material)) belong
// to nothing in the scene: the engine keeps them until Object.Destroy.
// Colours cross as Color values; engine colours are (r, g, b, a) vectors.
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Handle.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeptObjects.h"
#include "engine/core/QualitySettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/rig/CubismDrawable.h"
#include "engine/rig/CubismRaycastable.h"
#include "engine/rig/CubismRaycaster.h"
#include "engine/rig/CubismRenderController.h"
#include "scripting/Color.h"
#include "scripting/PhysicsHits.h"
#include "scripting/lua/ClassBuilder.h"
#include "scripting/lua/EnumBuilder.h"
#include "scripting/Rect.h"
#include "scripting/Wraps.h"
#include "scripting/WrapSupport.h"

namespace gs {

namespace {

using lua::ClassBuilder;
using wrap::StaticProperty;
using V2 = glm::vec2;
using V3 = glm::vec3;
using V4 = glm::vec4;
using MaterialPtr = std::shared_ptr<Material>;
using wrap::CastResult;
using wrap::Hit2D;
using wrap::Hit3D;
using wrap::MakeHit2D;
using wrap::MakeHit3D;

// Stands in for a distance the script left out, so an optional maxDistance means no limit on
// reach.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// ToColor and FromColor copy the four channels in the same order, with no scaling or clamping. A
// colour that goes out to a script and comes back unchanged is therefore the same vector, and
// values above 1 survive the crossing.
Color ToColor(const V4& v) { return {v.r, v.g, v.b, v.a}; }
V4 FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// A material a script made: kept until destroyed.
Material* Keep(std::shared_ptr<Material> m) {
    // The local shared_ptr dies on return, so the reference held by KeptObjects is what keeps the
    // raw pointer handed to the script valid. Pass m here as a copy: moving it could leave m
    // empty, and m.get() would then return null.
    KeptObjects::Keep(m);
    return m.get();
}

void BindMaterials(lua_State* L) {
    // Find hands over a bare pointer. It shares no ownership, so the shader must have an owner
    // other than the pointer returned by the lookup.
    ClassBuilder<Shader>(L, Shader::kTypeName)
        .Base<Object>()
        .Static("Find", [](std::string name) { return Shader::Find(name).get(); });

    // A shader argument is used only for its name: the constructor and the shader setter look it
    // up again through Shader::Find and pass on that result, not the script's reference. All three
    // factories go through Keep, so a new factory must do the same or its material dies before the
    // script sees it. The mainTexture setters and both scale and offset pairs are shorthands for
    // the "_MainTex" slot: setting mainTextureScale is the same call as
    // SetTextureScale("_MainTex", v).
    ClassBuilder<Material>(L, Material::kTypeName)
        .Base<Object>()
        .Factory([](const Shader& s) { return Keep(std::make_shared<Material>(Shader::Find(s.GetName()))); },
                 [](const Material& source) { return Keep(std::make_shared<Material>(source)); },
                 [](std::string shaderName) { return Keep(std::make_shared<Material>(shaderName)); })
        .Property("shader", [](const Material& m) { return m.shader().get(); },
                  [](Material& m, const Shader& s) { m.SetShader(Shader::Find(s.GetName())); })
        .Property("color", [](const Material& m) { return ToColor(m.color()); },
                  [](Material& m, const Color& c) { m.SetColor(FromColor(c)); })
        .Property("mainTexture", [](const Material& m) { return m.mainTexture(); },
                  [](Material& m, std::shared_ptr<Texture2D> t) { m.SetTexture("_MainTex", std::move(t)); })
        .Property("mainTextureScale", [](const Material& m) { return m.GetTextureScale("_MainTex"); },
                  [](Material& m, const V2& v) { m.SetTextureScale("_MainTex", v); })
        .Property("mainTextureOffset", [](const Material& m) { return m.GetTextureOffset("_MainTex"); },
                  [](Material& m, const V2& v) { m.SetTextureOffset("_MainTex", v); })
        .Property("renderQueue", [](const Material& m) { return m.renderQueue(); },
                  [](Material& m, int queue) { m.SetRenderQueue(queue); })
        .Property("shaderKeywords", [](const Material& m) { return m.shaderKeywords(); },
                  [](Material& m, std::vector<std::string> k) { m.SetShaderKeywords(std::move(k)); })
        .Method("HasProperty", [](const Material& m, std::string n) { return m.HasProperty(n); })
        .Method("GetFloat", [](const Material& m, std::string n) { return m.GetFloat(n); })
        .Method("SetFloat", [](Material& m, std::string n, float v) { m.SetFloat(n, v); })
        .Method("GetInt", [](const Material& m, std::string n) { return m.GetInt(n); })
        .Method("SetInt", [](Material& m, std::string n, int v) { m.SetInt(n, v); })
        .Method("GetColor", [](const Material& m, std::string n) { return ToColor(m.GetColor(n)); })
        .Method("SetColor", [](Material& m, std::string n, const Color& c) { m.SetColor(n, FromColor(c)); })
        .Method("GetVector", [](const Material& m, std::string n) { return m.GetVector(n); })
        .Method("SetVector", [](Material& m, std::string n, const V4& v) { m.SetVector(n, v); })
        .Method("GetTexture", [](const Material& m, std::string n) { return m.GetTexture(n); })
        .Method("SetTexture", [](Material& m, std::string n, std::shared_ptr<Texture2D> t) { m.SetTexture(n, std::move(t)); })
        .Method("GetTextureScale", [](const Material& m, std::string n) { return m.GetTextureScale(n); })
        .Method("SetTextureScale", [](Material& m, std::string n, const V2& v) { m.SetTextureScale(n, v); })
        .Method("GetTextureOffset", [](const Material& m, std::string n) { return m.GetTextureOffset(n); })
        .Method("SetTextureOffset", [](Material& m, std::string n, const V2& v) { m.SetTextureOffset(n, v); })
        .Method("EnableKeyword", [](Material& m, std::string k) { m.EnableKeyword(k); })
        .Method("DisableKeyword", [](Material& m, std::string k) { m.DisableKeyword(k); })
        .Method("IsKeywordEnabled", [](const Material& m, std::string k) { return m.IsKeywordEnabled(k); })
        .Method("CopyPropertiesFromMaterial", &Material::CopyPropertiesFromMaterial);

    // Both sizes have a getter only, so scripts can read a texture's dimensions but not change
    // them.
    ClassBuilder<Texture2D>(L, Texture2D::kTypeName)
        .Base<Object>()
        .Property("width", &Texture2D::width)
        .Property("height", &Texture2D::height);
    // rect and textureRect are both built from s.rect(), so they are equal for every sprite. The
    // engine's pivot is a fraction of the sprite's size, and scripts get it multiplied by the z
    // and w of the rect: a pivot of (0.5, 0.25) on a rect with z = 64 and w = 32 reads as (32, 8).
    ClassBuilder<Sprite>(L, Sprite::kTypeName)
        .Base<Object>()
        .Property("texture", [](const Sprite& s) { return s.texture(); })
        .Property("rect", [](const Sprite& s) { return Rect(s.rect()); })
        .Property("textureRect", [](const Sprite& s) { return Rect(s.rect()); })
        .Property("border", &Sprite::border)
        .Property("pixelsPerUnit", &Sprite::pixelsPerUnit)
        .Property("pivot", [](const Sprite& s) { return s.pivot() * V2(s.rect().z, s.rect().w); });
}

// Gives a concrete renderer class its ancestors, so that the members bound once on Renderer need
// no repeating per class. The chain is written out in full, nearest first, as in the other
// registrations here; a new renderer type should call this right after its builder is made.
template <class R>
void RendererMembers(ClassBuilder<R>& b) {
    // The template keyword is required because b's type depends on R. Without it the compiler
    // would read the < after Base as a less-than sign.
    b.template Base<Renderer>().template Base<Component>().template Base<Object>();
}

void BindRenderers(lua_State* L) {
    // The getters of material and materials take a non-const Renderer, unlike those of
    // sharedMaterial and sharedMaterials, so reading them may change the renderer. A script that
    // only wants to look at a material should read the shared one. sortingOrder is a plain field,
    // while the layer name and ID go through setters.
    ClassBuilder<Renderer>(L, Renderer::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("sortingLayerName", &Renderer::sortingLayerName,
                  [](Renderer& r, std::string n) { r.SetSortingLayerName(n); })
        .Property("sortingLayerID", &Renderer::sortingLayerID, &Renderer::SetSortingLayerID)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Property("sharedMaterial", [](const Renderer& r) { return r.sharedMaterial(); },
                  [](Renderer& r, MaterialPtr m) { r.SetSharedMaterial(std::move(m)); })
        .Property("material", [](Renderer& r) { return r.material(); },
                  [](Renderer& r, MaterialPtr m) { r.SetMaterial(std::move(m)); })
        .Property("sharedMaterials", [](const Renderer& r) { return r.sharedMaterials(); },
                  [](Renderer& r, std::vector<MaterialPtr> v) { r.SetSharedMaterials(std::move(v)); })
        .Property("materials", [](Renderer& r) { return r.materials(); },
                  [](Renderer& r, std::vector<MaterialPtr> v) { r.SetSharedMaterials(std::move(v)); });

    // The builder is a named variable, not one chained expression, because RendererMembers returns
    // nothing and has to be called between construction and the members that follow.
    ClassBuilder<SpriteRenderer> sr(L, SpriteRenderer::kTypeName);
    RendererMembers(sr);
    sr.Field("sprite", &SpriteRenderer::sprite)
        .Property("color", [](const SpriteRenderer& s) { return ToColor(s.color); },
                  [](SpriteRenderer& s, const Color& c) { s.color = FromColor(c); })
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);

    // Positions are reached through checked methods, while widths and colours are read and written
    // directly on the renderer.
    ClassBuilder<LineRenderer> lr(L, LineRenderer::kTypeName);
    RendererMembers(lr);
    lr.Property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount)
        .Method("SetPosition",
                [](LineRenderer& l, int i, const V3& p) {
                    // SetPosition reports a bad index by returning false, which is turned into an
                    // exception so that the script's mistake does not pass silently. With three
                    // positions, a rejected index 3 gives "index 3 is out of bounds (3
                    // positions)".
                    if (!l.SetPosition(i, p))
                        throw std::out_of_range("index " + std::to_string(i) + " is out of bounds (" +
                                                std::to_string(l.positionCount()) + " positions)");
                })
        .Method("GetPosition",
                [](const LineRenderer& l, int i) {
                    // The result is empty when the index is rejected, so it must be tested before
                    // it is dereferenced below. The message is worded as in SetPosition.
                    auto p = l.GetPosition(i);
                    if (!p)
                        throw std::out_of_range("index " + std::to_string(i) + " is out of bounds (" +
                                                std::to_string(l.positionCount()) + " positions)");
                    return *p;
                })
        .Method("SetPositions", [](LineRenderer& l, std::vector<V3> p) { l.SetPositions(std::move(p)); })
        .Method("GetPositions", [](const LineRenderer& l) { return l.positions(); })
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Property("widthMultiplier", [](const LineRenderer& l) { return l.startWidth; },
                  [](LineRenderer& l, float w) {
                      // The factor is taken from the old start width, so it has to be computed
                      // before startWidth is overwritten. Both ends then scale together and the
                      // taper is kept: from start 2 and end 1, setting 4 gives k = 2 and an end
                      // width of 2. An old width of 0 has no ratio, and the test avoids dividing
                      // by it.
                      float k = l.startWidth != 0.0f ? w / l.startWidth : 1.0f;
                      l.startWidth = w;
                      // The test reads the new start width, already equal to w. Setting 0
                      // therefore puts both ends at 0.
                      l.endWidth = l.startWidth != 0.0f ? l.endWidth * k : w;
                  })
        .Property("startColor", [](const LineRenderer& l) { return ToColor(l.startColor); },
                  [](LineRenderer& l, const Color& c) { l.startColor = FromColor(c); })
        .Property("endColor", [](const LineRenderer& l) { return ToColor(l.endColor); },
                  [](LineRenderer& l, const Color& c) { l.endColor = FromColor(c); })
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop);

    // Particle, mesh and skinned mesh renderers add nothing of their own; they are registered so
    // that scripts can name the types and use the members inherited from Renderer.
    ClassBuilder<ParticleSystemRenderer> pr(L, ParticleSystemRenderer::kTypeName);
    RendererMembers(pr);
    ClassBuilder<MeshRenderer> mr(L, MeshRenderer::kTypeName);
    RendererMembers(mr);
    ClassBuilder<SkinnedMeshRenderer> smr(L, SkinnedMeshRenderer::kTypeName);
    RendererMembers(smr);
    ClassBuilder<Mesh>(L, Mesh::kTypeName).Base<Object>().Property("vertexCount", &Mesh::vertexCount);
    // The getter of mesh takes a non-const filter, so reading it may change the filter, whereas
    // reading sharedMesh cannot alter it through its const reference. Only sharedMesh can be
    // assigned.
    ClassBuilder<MeshFilter>(L, MeshFilter::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("sharedMesh", [](const MeshFilter& f) { return f.sharedMesh(); },
                  [](MeshFilter& f, std::shared_ptr<Mesh> m) { f.SetSharedMesh(std::move(m)); })
        .Property("mesh", [](MeshFilter& f) { return f.mesh(); });

    // An empty local type that only gives ClassBuilder a distinct type to register; no object of
    // it is created. The other Tag types here serve the same purpose for tables of static
    // functions.
    struct SortingLayerTag {};
    ClassBuilder<SortingLayerTag>(L, "SortingLayer")
        .Static("NameToID", [](std::string n) { return SortingLayer::NameToID(n); })
        .Static("IDToName", &SortingLayer::IDToName)
        .Static("GetLayerValueFromID", &SortingLayer::GetLayerValueFromID)
        .Static("GetLayerValueFromName", [](std::string n) { return SortingLayer::GetLayerValueFromName(n); });
    // The class is picked by its name, so this string must match the one given to the builder
    // above. With no setter passed, layers is read-only.
    StaticProperty(L, "SortingLayer", "layers", &SortingLayer::LayerNames);

    struct QualityTag {};
    ClassBuilder<QualityTag>(L, "QualitySettings");
    // Unlike layers above, this property also gets a setter, so assigning vSyncCount from a script
    // calls QualitySettings::SetVSyncCount.
    StaticProperty(L, "QualitySettings", "vSyncCount", &QualitySettings::vSyncCount, &QualitySettings::SetVSyncCount);
}

void BindPhysics(lua_State* L) {
    // An assigned direction passes through Ray::Normalized, so a script may read back a different
    // vector from the one it set; origin is stored as given. Both getters return copies, so
    // changing a component of the returned vector does not move the ray: the whole vector has to
    // be assigned.
    ClassBuilder<Ray>(L, "Ray")
        .Factory([] { return Ray(); }, [](const V3& o, const V3& d) { return Ray(o, d); })
        .Property("origin", [](const Ray& r) { return r.origin; }, [](Ray& r, const V3& o) { r.origin = o; })
        .Property("direction", [](const Ray& r) { return r.direction; },
                  [](Ray& r, const V3& d) { r.direction = Ray::Normalized(d); })
        .Method("GetPoint", &Ray::GetPoint);

    ClassBuilder<Collider>(L, Collider::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("isTrigger", &Collider::isTrigger);
    ClassBuilder<BoxCollider>(L, BoxCollider::kTypeName)
        .Base<Collider>()
        .Base<Component>()
        .Base<Object>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    // The 2D box derives from the same Collider as the 3D one, which lets both kinds of hit hold
    // their collider in the same handle type and share the transform lookup below.
    ClassBuilder<BoxCollider2D>(L, BoxCollider2D::kTypeName)
        .Base<Collider>()
        .Base<Component>()
        .Base<Object>()
        .Field("offset", &BoxCollider2D::offset)
        .Field("size", &BoxCollider2D::size)
        .Method("OverlapPoint", &BoxCollider2D::OverlapPoint);

    // Scripts may keep a hit long after the query, so the collider is reached through its handle
    // at each read and a null result gives a null transform instead of a crash. The hit properties
    // capture this lambda by value because they are called after BindPhysics has returned; a
    // reference capture would dangle.
    auto transformOf = [](const Handle<Collider>& w) -> Transform* {
        Collider* c = w.Get();
        return c ? c->transform() : nullptr;
    };
    // Point, normal and distance are values stored at the time of the query, but collider and
    // transform are resolved when read. The same hit can therefore still give its point when its
    // handle no longer yields a collider.
    ClassBuilder<Hit3D>(L, "RaycastHit")
        .Property("point", [](const Hit3D& h) { return h.hit.point; })
        .Property("normal", [](const Hit3D& h) { return h.hit.normal; })
        .Property("distance", [](const Hit3D& h) { return h.hit.distance; })
        .Property("collider", [](const Hit3D& h) { return h.collider.Get(); })
        .Property("transform", [transformOf](const Hit3D& h) { return transformOf(h.collider); });
    // Works like RaycastHit, with the extra fraction value that only the 2D hit exposes.
    ClassBuilder<Hit2D>(L, "RaycastHit2D")
        .Property("point", [](const Hit2D& h) { return h.hit.point; })
        .Property("normal", [](const Hit2D& h) { return h.hit.normal; })
        .Property("distance", [](const Hit2D& h) { return h.hit.distance; })
        .Property("fraction", [](const Hit2D& h) { return h.hit.fraction; })
        .Property("collider", [](const Hit2D& h) { return h.collider.Get(); })
        .Property("transform", [transformOf](const Hit2D& h) { return transformOf(h.collider); });

    struct PhysicsTag {};
    // The six Raycast forms are a ray, or an origin and direction, each with nothing more, a
    // distance, or a distance and a mask. The shorter forms leave the rest to the defaults of
    // Physics::Raycast, and all of them build their script result through CastResult, so a change
    // to that result reaches every form.
    ClassBuilder<PhysicsTag>(L, "Physics")
        .Static("Raycast", [](const Ray& r) { return CastResult(Physics::Raycast(r)); },
                [](const Ray& r, float d) { return CastResult(Physics::Raycast(r, d)); },
                [](const Ray& r, float d, int mask) { return CastResult(Physics::Raycast(r, d, mask)); },
                [](const V3& o, const V3& dir) { return CastResult(Physics::Raycast(Ray(o, dir))); },
                [](const V3& o, const V3& dir, float d) { return CastResult(Physics::Raycast(Ray(o, dir), d)); },
                [](const V3& o, const V3& dir, float d, int mask) {
                    return CastResult(Physics::Raycast(Ray(o, dir), d, mask));
                })
        .Static("RaycastAll",
                [](const Ray& r, std::optional<float> d, std::optional<int> mask) {
                    // Hits are converted one by one in the order the engine returned them, with no
                    // sorting here. When nothing is hit the script gets an empty list, not nil.
                    std::vector<Hit3D> out;
                    for (const auto& h : Physics::RaycastAll(r, d.value_or(kInfinity),
                                                             mask.value_or(Physics::DefaultRaycastLayers)))
                        out.push_back(MakeHit3D(h));
                    return out;
                });
    // DefaultRaycastLayers is a value, not a function, so a small lambda wraps it as the getter.
    StaticProperty(L, "Physics", "DefaultRaycastLayers", [] { return Physics::DefaultRaycastLayers; });

    struct Physics2DTag {};
    ClassBuilder<Physics2DTag>(L, "Physics2D")
        .Static("Raycast",
                [](const V2& o, const V2& dir, std::optional<float> d, std::optional<int> mask) {
                    // Distance and mask are filled in separately, so a script can give a distance
                    // and still get the default layers.
                    return MakeHit2D(Physics2D::Raycast(o, dir, d.value_or(kInfinity),
                                                        mask.value_or(Physics2D::DefaultRaycastLayers)));
                })
        .Static("GetRayIntersection",
                [](const Ray& r, std::optional<float> d, std::optional<int> mask) {
                    auto h = Physics2D::GetRayIntersection(r, d.value_or(kInfinity),
                                                           mask.value_or(Physics2D::DefaultRaycastLayers));
                    // The script receives a Hit2D whether or not something was hit. On a miss it
                    // is this default-constructed one, with nothing copied in, so scripts should
                    // check its collider before they use the point or distance.
                    Hit2D out;
                    if (h) {
                        // The conversion keeps x and y only: a hit at (1, 2, 5) is reported as (1,
                        // 2). The depth along z is not available from the result.
                        out.hit.point = V2(h->point);
                        out.hit.normal = V2(h->normal);
                        out.hit.distance = h->distance;
                        out.collider = h->collider;
                    }
                    return out;
                })
        .Static("OverlapPoint", [](const V2& p, std::optional<int> mask) {
            return Physics2D::OverlapPoint(p, mask.value_or(Physics2D::DefaultRaycastLayers));
        });

    // The engine's built-in layers; games here name no others.
    struct LayerMaskTag {};
    // The place in the array is the layer number, so entries must not be reordered. The empty
    // string holds number 3, which has no name, so that "Water" stays at 4 and "UI" at 5. The
    // array is static, so the lambdas can use it without a capture after this function has
    // returned. The loops and the range check below use the literal 6, which must change with the
    // array.
    static const char* const kLayers[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    ClassBuilder<LayerMaskTag>(L, "LayerMask")
        .Static("NameToLayer",
                [](std::string name) {
                    // The empty name is refused explicitly; otherwise it would match the unnamed
                    // entry and return 3. The comparison is exact, so "water" is not found.
                    for (int i = 0; i < 6; ++i)
                        if (!name.empty() && name == kLayers[i]) return i;
                    // An unknown name gives -1, which is not a valid shift count, so callers
                    // should check it before they build a mask from it.
                    return -1;
                })
        .Static("LayerToName", [](int layer) { return layer >= 0 && layer < 6 ? std::string(kLayers[layer]) : std::string(); })
        .Static("GetMask", [](std::vector<std::string> names) {
            // Each known name sets the bit of its layer number: {"Water", "UI"} gives 1 << 4 | 1
            // << 5 = 48. Repeated names change nothing, since the bits are combined with or.
            // Unknown and empty names are skipped without an error, so a list with no known name
            // gives 0.
            int mask = 0;
            for (const auto& n : names)
                for (int i = 0; i < 6; ++i)
                    if (!n.empty() && n == kLayers[i]) mask |= 1 << i;
            return mask;
        });
}

void BindRig(lua_State* L) {
    using RC = CubismRenderController;
    // Registered ahead of the render controller, whose SortingMode field has this type.
    lua::EnumBuilder<RC::SortingModeType>(L, "CubismSortingMode")
        .Value("BackToFrontZ", RC::SortingModeType::BackToFrontZ)
        .Value("FrontToBackZ", RC::SortingModeType::FrontToBackZ)
        .Value("BackToFrontOrder", RC::SortingModeType::BackToFrontOrder)
        .Value("FrontToBackOrder", RC::SortingModeType::FrontToBackOrder);
    // Opacity, SortingMode, SortingOrder and DepthOffset are plain fields, so writing them only
    // stores the value. The sorting layer, camera and handlers go through setters, which can do
    // further work on assignment. Renderers is read-only.
    ClassBuilder<RC>(L, RC::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Field("Opacity", &RC::Opacity)
        .Property("FadeColor", [](const RC& c) { return ToColor(c.FadeColor); },
                  [](RC& c, const Color& col) { c.FadeColor = FromColor(col); })
        .Property("SortingLayer", &RC::SortingLayer, [](RC& c, std::string n) { c.SetSortingLayer(n); })
        .Property("SortingLayerId", &RC::SortingLayerId, &RC::SetSortingLayerId)
        .Field("SortingMode", &RC::SortingMode)
        .Field("SortingOrder", &RC::SortingOrder)
        .Field("DepthOffset", &RC::DepthOffset)
        .Property("CameraToFaceTowards", &RC::CameraToFaceTowards, &RC::SetCameraToFaceTowards)
        .Property("DrawOrderHandler", &RC::DrawOrderHandler, &RC::SetDrawOrderHandler)
        .Property("OpacityHandler", &RC::OpacityHandler, &RC::SetOpacityHandler)
        .Property("Renderers", &RC::Renderers)
        .Method("OnLateUpdate", &RC::OnLateUpdate);
    // The drawable stores its rect as a four-part vector, and the getter builds a new Rect from
    // it. Changing that Rect leaves the drawable as it was until the script assigns it back, when
    // ToVec4 converts it.
    ClassBuilder<CubismDrawable>(L, CubismDrawable::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Property("rect", [](const CubismDrawable& d) { return Rect(d.rect); },
                  [](CubismDrawable& d, const Rect& r) { d.rect = r.ToVec4(); })
        .Field("drawOrder", &CubismDrawable::drawOrder);
    // Has no members to bind; the registration gives scripts the type itself and what it inherits.
    ClassBuilder<CubismRaycastable>(L, CubismRaycastable::kTypeName).Base<Component>().Base<Object>();
    ClassBuilder<CubismRaycastHit>(L, "CubismRaycastHit")
        .Property("Drawable", [](const CubismRaycastHit& h) { return h.Drawable; })
        .Property("Distance", [](const CubismRaycastHit& h) { return h.Distance; })
        .Property("WorldPosition", [](const CubismRaycastHit& h) { return h.WorldPosition; })
        .Property("LocalPosition", [](const CubismRaycastHit& h) { return h.LocalPosition; });
    // Raycast(ray, n[, maxDistance]): the count of hits and a table of them.
    ClassBuilder<CubismRaycaster>(L, CubismRaycaster::kTypeName)
        .Base<Component>()
        .Base<Object>()
        .Method("Raycast", [](const CubismRaycaster& r, const Ray& ray, int n, std::optional<float> d) {
            // The size of the vector is the number of hits the raycaster has room for, so it is
            // set before the call. Clamping comes before the cast because a negative n would turn
            // into a huge unsigned size; -5 gives no slots, and 5000 gives 1024, which also limits
            // the memory a script can ask for.
            std::vector<CubismRaycastHit> hits(static_cast<std::size_t>(std::clamp(n, 0, 1024)));
            int count = r.Raycast(ray, hits, d.value_or(kInfinity));
            // Drops the slots that were not filled, so the table has as many entries as the count
            // says: with n = 10 and three hits, the script gets 3 and a table of three, not seven
            // blank hits after them.
            hits.resize(static_cast<std::size_t>(count));
            return std::make_tuple(count, hits);
        });
}

}  // namespace

// The one function here visible outside the anonymous namespace. Within the four steps, a base
// class bound here is registered before the classes that name it, such as Renderer before
// SpriteRenderer and Collider before BoxCollider; new classes should keep to that order.
void RegisterEngineRender(lua_State* L) {
    BindMaterials(L);
    BindRenderers(L);
    BindPhysics(L);
    BindRig(L);
}

}  // namespace gs
