/*
 * Maps UI objects to screen rectangles and finds those under a point. A frame starts at the root
 * canvas and is passed down parent by parent through ChildFrame. ScreenFrame does this along one
 * chain of parents, while RaycastAll walks whole trees, numbers objects in draw order and sorts
 * the hits. Both treat the topmost enabled canvas as the root.
 */
#include "engine/ui/UIRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace gs {

namespace {

using Frame = UIScreenFrame;

// A disabled Canvas counts as none, so the search goes on past it.
Canvas* ScreenCanvas(const GameObject& go) {
    auto* c = go.GetComponent<Canvas>();
    if (!c || !c->GetEnabled()) return nullptr;
    return c;
}

bool IsScreenSpace(const Canvas& c) { return c.renderMode != Canvas::RenderMode::WorldSpace; }

// The origin is the centre of the canvas's area and the rectangle is centred on it in local units.
// An area of (0, 0, 1920, 1080) at scale 2 gives origin (960, 540) and rectangle (-480, -270, 960,
// 540); its left edge maps back to 960 + 2 * -480 = 0.
Frame CanvasFrame(const Canvas& c) {
    float sf = c.scaleFactor > 0.0f ? c.scaleFactor : 1.0f;
    glm::vec4 area = c.ScreenArea();
    glm::vec2 size = glm::vec2(area.z, area.w) / sf;
    return {glm::vec2(area.x, area.y) + glm::vec2(area.z, area.w) * 0.5f, glm::vec2(sf),
            {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}};
}

Frame ChildFrame(const Frame& parent, const GameObject& go) {
    auto* rt = dynamic_cast<const RectTransform*>(go.transform());
    if (!rt) return parent;
    Frame f;
    // The pivot becomes the child's local origin. It is placed with the parent's scale, because
    // the child's own scale works around the pivot and does not move it.
    f.origin = parent.origin + parent.scale * rt->PivotIn(parent.rect);
    f.scale = parent.scale * glm::vec2(rt->localScale);
    f.rect = rt->RectIn(parent.rect);
    return f;
}

glm::vec4 ToScreen(const Frame& f) {
    glm::vec2 a = f.origin + f.scale * glm::vec2(f.rect.x, f.rect.y);
    glm::vec2 b = f.origin + f.scale * glm::vec2(f.rect.x + f.rect.z, f.rect.y + f.rect.w);
    // A negative scale swaps the corners, so they are sorted to keep the size positive. Origin
    // 100, scale -1 and a local span of 0 to 50 give 100 and 50, so x is 50 and the width 50.
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The upper edges are left out, so a point on the border of two adjoining rectangles is in only
// one.
bool Contains(const glm::vec4& r, glm::vec2 p) {
    return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w;
}

// The canvas's camera, for a camera-mode canvas that has one.
Camera* EventCamera(const Canvas& c) {
    return c.renderMode == Canvas::RenderMode::ScreenSpaceCamera ? c.worldCamera() : nullptr;
}

bool IsTarget(const GameObject& go, glm::vec2 p, Camera* eventCamera) {
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->raycastTarget && g->IsActiveAndEnabled() && g->Raycast(p, eventCamera)) return true;
    }
    return false;
}

struct Hit {
    GameObject* go;
    int sortingOrder;
    int sequence;  // draw order across the whole walk
};

// Numbers an object before its children, so children count as drawn over it. The children are
// visited even when the point misses the parent, since they may reach outside its rectangle. seq
// is shared by all canvases of one raycast.
void WalkCanvas(GameObject& go, const Frame& frame, glm::vec2 p, int order, Camera* cam, int& seq,
                std::vector<Hit>& hits) {
    if (!go.activeSelf() || go.IsDestroyed()) return;
    ++seq;
    if (Contains(ToScreen(frame), p) && IsTarget(go, p, cam)) hits.push_back({&go, order, seq});
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        int childOrder = order;
        // The new order holds for the nested canvas's whole subtree, until a deeper canvas
        // overrides it again.
        if (Canvas* nested = ScreenCanvas(*child); nested && nested->overrideSorting) childOrder = nested->sortingOrder;
        WalkCanvas(*child, ChildFrame(frame, *child), p, childOrder, cam, seq, hits);
    }
}

void FindCanvases(GameObject& go, glm::vec2 p, int& seq, std::vector<Hit>& hits) {
    if (!go.activeSelf() || go.IsDestroyed()) return;
    if (Canvas* c = ScreenCanvas(go)) {
        if (IsScreenSpace(*c)) WalkCanvas(go, CanvasFrame(*c), p, c->sortingOrder, EventCamera(*c), seq, hits);
        // Nothing below a root canvas is searched for further roots, and a world-space canvas
        // hides its whole subtree from the raycast.
        return;
    }
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) FindCanvases(*t->GetChild(i)->gameObject(), p, seq, hits);
}

}  // namespace

std::optional<UIScreenFrame> UIRaycaster::ScreenFrame(const GameObject& go) {
    // The way up to the root canvas: the topmost canvas wins.
    std::vector<const GameObject*> chain;
    const GameObject* canvasObject = nullptr;
    for (const GameObject* g = &go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        chain.push_back(g);
        if (ScreenCanvas(*g)) canvasObject = g;
    }
    if (!canvasObject) return std::nullopt;
    const Canvas& c = *ScreenCanvas(*canvasObject);
    if (!IsScreenSpace(c)) return std::nullopt;
    auto it = std::find(chain.begin(), chain.end(), canvasObject);
    Frame f = CanvasFrame(c);
    // The chain runs from the object upwards, so stepping back to its start goes down from the
    // canvas. If the object is the canvas itself, no step is taken.
    while (it != chain.begin()) {
        --it;
        f = ChildFrame(f, **it);
    }
    return f;
}

std::optional<glm::vec4> UIRaycaster::ScreenRect(const GameObject& go) {
    auto f = ScreenFrame(go);
    if (!f) return std::nullopt;
    return ToScreen(*f);
}

std::vector<GameObject*> UIRaycaster::RaycastAll(glm::vec2 screen) {
    std::vector<Hit> hits;
    int seq = 0;
    // A copy: the roots' vector is not ours to hold while walking.
    auto roots = World::Main().Roots();
    for (const auto& root : roots) FindCanvases(*root, screen, seq, hits);
    // Hits with (order, sequence) of (0, 5), (1, 2) and (0, 9) come out as (1, 2), (0, 9), (0, 5).
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.sequence > b.sequence;
    });
    std::vector<GameObject*> out;
    out.reserve(hits.size());
    for (const auto& h : hits) out.push_back(h.go);
    return out;
}

// The gs:: prefix reaches the helper above; without it the name would find this member and call
// itself forever.
UIScreenFrame UIRaycaster::CanvasFrame(const Canvas& canvas) { return gs::CanvasFrame(canvas); }
UIScreenFrame UIRaycaster::ChildFrame(const UIScreenFrame& parent, const GameObject& child) {
    return gs::ChildFrame(parent, child);
}
glm::vec4 UIRaycaster::ToScreenRect(const UIScreenFrame& frame) { return ToScreen(frame); }

}  // namespace gs
