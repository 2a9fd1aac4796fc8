/*
 * Animates a textured line by moving a one-frame window over a sheet of frames. Awake fetches the
 * line and material, Start fixes the window size, and Update runs a timer that refreshes the end
 * points and picks the next frame. Without a line renderer, the drawing steps are skipped.
 */
#include "scene/LinkPuzzleBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace gs {

namespace {
constexpr const char* kMainTex = "_MainTex";
}

void LinkPuzzleBehaviour::ApplyFields(const nlohmann::json& f, const ObjectResolver&) {
    ReadField(f, "EndPosition", EndPosition);
    ReadField(f, "StartPosition", StartPosition);
    ReadField(f, "ColCount", ColCount);
    ReadField(f, "RowCount", RowCount);
    ReadField(f, "SpaceTime", SpaceTime);
}

void LinkPuzzleBehaviour::Awake() {
    LineRenderer* line = gameObject()->GetComponent<LineRenderer>();
    _lineRender = line;
    _lineRenderMat = line ? line->material() : nullptr;
}

void LinkPuzzleBehaviour::Start() {
    // A count below 1 is a sheet of one frame, not an endless scale.
    _size = {1.0f / static_cast<float>(std::max(ColCount, 1)), 1.0f / static_cast<float>(std::max(RowCount, 1))};
    if (_lineRenderMat) _lineRenderMat->SetTextureScale(kMainTex, _size);
}

void LinkPuzzleBehaviour::Update() {
    _time += Time::deltaTime();
    if (_time < SpaceTime) return;
    // Time beyond the interval is dropped, so one Update makes at most one change: with SpaceTime
    // 0.1, a 0.25 second frame still changes once.
    _time = 0.0f;

    if (LineRenderer* line = _lineRender.Get()) {
        line->SetPositionCount(2);
        line->SetPosition(0, StartPosition);
        line->SetPosition(1, EndPosition);
    }

    // Frames 0 .. cells - 2 can be drawn; with fewer than two of them the
    // draw could never differ from the last frame.
    long long cells = static_cast<long long>(ColCount) * RowCount;
    if (cells < 3) return;
    int k = _index;
    // The upper bound is exclusive, and the cap keeps it within int. A 4 by 2 sheet has 8 cells,
    // giving bound 7 and frames 0 to 6.
    int bound = static_cast<int>(std::min<long long>(cells - 1, 1LL << 30));
    while (k == _index) k = Random::Range(0, bound);
    // On that sheet frame 5 is column 1, row 1, and the window size is (0.25, 0.5), so the offset
    // is (0.25, 0.5).
    _index = k;
    if (_lineRenderMat)
        _lineRenderMat->SetTextureOffset(kMainTex, {_size.x * static_cast<float>(k % ColCount),
                                                    _size.y * static_cast<float>(k / ColCount)});
}

}  // namespace gs
