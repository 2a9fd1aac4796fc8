#include "engine/capture/WorldRenderers.h"

// Design: every renderer a camera sees is gathered first (active objects,
// enabled renderers, layers in the camera's culling mask), sorted by sorting
// layer and order (equal keys in tree order, as the engine sorts them), and
// drawn one after another over what the camera cleared. Each renderer turns
// into triangles in picture pixels with a colour and texture coordinates at
// each corner, which the MeshPainter draws, or, for particles without a
// texture, into round dots.
//
// Sizes given in world units (a line's width, a particle's size) become
// pixels where they stand: the distance on the picture between the point and
// the point that far above it along the camera's up axis, so orthographic
// and perspective cameras alike draw them as they would.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/animation/ParticleSystem.h"
#include "engine/capture/CameraView.h"
#include "engine/capture/MeshPainter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace gs {

namespace {

using Vertex = MeshPainter::Vertex;

struct Painter {
    const CameraView& view;
    MeshPainter mesh;
    glm::vec3 up;  // the camera's up axis in the world

    // A world point on the picture; false when a perspective camera cannot
    // see it (behind the camera or on its plane).
    bool Project(const glm::vec3& world, glm::dvec2& out) const {
        glm::vec3 s = view.camera.WorldToScreenPoint(world);
        if (!view.camera.orthographic && !(s.z > 0.0f)) return false;
        out = view.ToPicture(glm::vec2(s));
        return std::isfinite(out.x) && std::isfinite(out.y);
    }
    // `size` world units at `world`, in picture pixels.
    double Pixels(const glm::vec3& world, float size) const {
        glm::dvec2 a, b;
        if (!Project(world, a) || !Project(world + up * size, b)) return 0.0;
        return glm::length(b - a);
    }
};

// The renderer's material colour ("_Color", white without one) times the
// renderer's own.
glm::vec4 Tint(const Renderer& r, const glm::vec4& color) {
    auto m = r.sharedMaterial();
    return m ? color * m->color() : color;
}

std::shared_ptr<Texture2D> MainTexture(const Renderer& r) {
    auto m = r.sharedMaterial();
    return m ? m->mainTexture() : nullptr;
}

// The sprite's quad around the object's pivot, mirrored by flipX and flipY.
void DrawSprite(Painter& p, const SpriteRenderer& sr) {
    if (!sr.sprite) return;
    glm::vec4 r = sr.LocalRect();
    glm::vec4 uv = sr.sprite->outerUV();
    float sx = sr.flipX ? -1.0f : 1.0f, sy = sr.flipY ? -1.0f : 1.0f;
    const Transform& t = *sr.transform();
    const glm::vec2 corners[4] = {{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    glm::vec4 color = Tint(sr, sr.color);
    std::vector<Vertex> vertices(4);
    for (int i = 0; i < 4; ++i) {
        if (!p.Project(t.TransformPoint({corners[i].x * sx, corners[i].y * sy, 0.0f}), vertices[i].position)) return;
        vertices[i].color = color;
        vertices[i].uv = uvs[i];
    }
    p.mesh.Draw(p.view.cr, vertices, {0, 1, 2, 0, 2, 3}, sr.sprite->texture());
}

// A strip facing the camera along the points: at each point the width and
// colour of its share of the line's length, the strip's edges meeting at
// mitred corners.
void DrawLine(Painter& p, const LineRenderer& line) {
    std::vector<glm::vec3> world = line.positions();
    if (world.size() < 2) return;
    if (!line.useWorldSpace)
        for (auto& q : world) q = line.transform()->TransformPoint(q);
    if (line.loop) world.push_back(world.front());

    std::vector<double> along(world.size(), 0.0);
    for (std::size_t i = 1; i < world.size(); ++i) along[i] = along[i - 1] + glm::length(world[i] - world[i - 1]);
    double total = along.back();

    struct Point {
        glm::dvec2 at;
        double half;
        double t;
    };
    std::vector<Point> points;
    for (std::size_t i = 0; i < world.size(); ++i) {
        double t = total > 0.0 ? along[i] / total : 0.0;
        Point q{{}, 0.0, t};
        if (!p.Project(world[i], q.at)) return;
        float width = line.startWidth + (line.endWidth - line.startWidth) * static_cast<float>(t);
        q.half = p.Pixels(world[i], width) / 2.0;
        // A point on top of the one before adds no segment.
        if (points.empty() || glm::length(q.at - points.back().at) > 1e-6) points.push_back(q);
    }
    if (points.size() < 2) return;
    bool closed = line.loop && glm::length(points.front().at - points.back().at) <= 1e-6;
    if (closed) points.back().at = points.front().at;

    auto direction = [&](std::size_t i) { return glm::normalize(points[i + 1].at - points[i].at); };
    std::vector<Vertex> vertices;
    std::vector<int> triangles;
    auto texture = MainTexture(line);
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        glm::dvec2 in = i > 0 ? direction(i - 1) : (closed ? direction(n - 2) : direction(0));
        glm::dvec2 out = i + 1 < n ? direction(i) : (closed ? direction(0) : direction(n - 2));
        glm::dvec2 normalIn(-in.y, in.x), normalOut(-out.y, out.x);
        glm::dvec2 sum = normalIn + normalOut;
        glm::dvec2 miter = glm::length(sum) > 1e-9 ? glm::normalize(sum) : normalOut;
        // The mitre grows as the corner sharpens, up to four half widths.
        double stretch = 1.0 / std::max(0.25, glm::dot(miter, normalOut));
        glm::dvec2 offset = miter * (points[i].half * stretch);
        glm::vec4 color = Tint(line, glm::mix(line.startColor, line.endColor, static_cast<float>(points[i].t)));
        auto u = static_cast<float>(points[i].t);
        vertices.push_back({points[i].at + offset, color, {u, 1.0f}});
        vertices.push_back({points[i].at - offset, color, {u, 0.0f}});
        if (i + 1 < n) {
            int a = static_cast<int>(2 * i);
            triangles.insert(triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    p.mesh.Draw(p.view.cr, vertices, triangles, texture);
}

// Each live particle, in the system's order: with a texture on the
// renderer's material a square of it facing the camera, else a round dot;
// either as wide as the particle's size, in its colour.
void DrawParticles(Painter& p, const ParticleSystemRenderer& r) {
    const auto* system = r.gameObject()->GetComponent<ParticleSystem>();
    if (!system || !system->GetEnabled() || system->particleCount() == 0) return;
    std::vector<Particle> particles(static_cast<std::size_t>(system->particleCount()));
    particles.resize(static_cast<std::size_t>(system->GetParticles(particles.data(), static_cast<int>(particles.size()))));
    bool local = system->simulationSpace == ParticleSystemSimulationSpace::Local;
    auto texture = MainTexture(r);
    cairo_t* cr = p.view.cr;
    for (const Particle& particle : particles) {
        glm::vec3 at = local ? r.transform()->TransformPoint(particle.position) : particle.position;
        glm::dvec2 c;
        if (!p.Project(at, c)) continue;
        double half = p.Pixels(at, particle.startSize) / 2.0;
        glm::vec4 color = Tint(r, particle.startColor);
        if (!(half > 0.0) || !(color.a > 0.0f)) continue;
        if (texture) {
            std::vector<Vertex> quad = {{c + glm::dvec2(-half, half), color, {0, 0}},
                                        {c + glm::dvec2(half, half), color, {1, 0}},
                                        {c + glm::dvec2(half, -half), color, {1, 1}},
                                        {c + glm::dvec2(-half, -half), color, {0, 1}}};
            p.mesh.Draw(cr, quad, {0, 1, 2, 0, 2, 3}, texture);
        } else {
            glm::dvec4 k = glm::clamp(glm::dvec4(color), 0.0, 1.0);
            cairo_set_source_rgba(cr, k.r, k.g, k.b, k.a);
            cairo_new_path(cr);
            cairo_arc(cr, c.x, c.y, half, 0.0, 2.0 * 3.14159265358979323846);
            cairo_fill(cr);
        }
    }
}

void Gather(GameObject& go, int mask, std::vector<Renderer*>& out) {
    if (!go.activeSelf() || go.IsDestroyed()) return;
    if (mask & (1 << go.layer())) {
        for (const auto& c : go.components()) {
            if (!c->GetEnabled() || c->IsDestroyPending()) continue;
            if (auto* r = dynamic_cast<Renderer*>(c.get())) out.push_back(r);
        }
    }
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) Gather(*t->GetChild(i)->gameObject(), mask, out);
}

}  // namespace

void WorldRenderers::Draw(const CameraView& view, World& world) {
    std::vector<Renderer*> renderers;
    for (const auto& root : world.Roots()) Gather(*root, view.camera.cullingMask, renderers);
    if (renderers.empty()) return;
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const Renderer* a, const Renderer* b) { return a->SortKey() < b->SortKey(); });
    Painter painter{view, {}, view.camera.transform()->up()};
    for (Renderer* r : renderers) {
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
            DrawSprite(painter, *sprite);
        } else if (auto* line = dynamic_cast<LineRenderer*>(r)) {
            DrawLine(painter, *line);
        } else if (auto* particles = dynamic_cast<ParticleSystemRenderer*>(r)) {
            DrawParticles(painter, *particles);
        }
    }
}

}  // namespace gs
