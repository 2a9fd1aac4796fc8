// The link line: frames drawn from the sheet never twice in a row and
// placed by column and row, the change cadence, end points and counts
// changed while it runs, the sheets too small to change frames, and its
// script surface.
#include "SceneFixture.h"

#include <set>

#include "engine/core/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "scene/LinkPuzzleBehaviour.h"

namespace gs::test {
namespace {

// Drives a link line through fixed-step world ticks and checks what it leaves on the LineRenderer:
// the texture scale and offset of its material, and its two points. Most tests build the object
// through Link, which also fills the line and shared members the assertions read; the document
// test builds its own from JSON and looks the renderer up by name. Fields set before the first
// tick are in place when Start runs, while later edits show up at the next frame change.
class LinkPuzzleTest : public SceneFixture {
protected:
    // The random seed is fixed so the drawn frames are the same on each run. The renderer and its
    // material are in place, and the fields filled, before the behaviour joins the object. The
    // returned pointer is non-owning and is stale once the world is reset.
    LinkPuzzleBehaviour* Link(int cols, int rows, float spaceTime = 0.1f) {
        Random::InitState(7);
        GameObject* go = World::Main().CreateGameObject("Link");
        line = go->AddComponent<LineRenderer>();
        shared = std::make_shared<Material>("Sprites/Default");
        line->SetSharedMaterial(shared);
        auto c = std::make_shared<LinkPuzzleBehaviour>();
        c->ColCount = cols;
        c->RowCount = rows;
        c->SpaceTime = spaceTime;
        go->AddComponent(c);
        return c.get();
    }
    // Needs Link first, since line is null until then. This is the renderer's own material,
    // distinct from the shared one.
    Material& Mat() { return *line->material(); }
    LineRenderer* line = nullptr;
    std::shared_ptr<Material> shared;
};

TEST_F(LinkPuzzleTest, FramesOfA4x2SheetNeverRepeatAndSitByColumnAndRow) {
    auto* link = Link(4, 2);
    Ticks(1);  // Start, and the first change (0.1 s)
    EXPECT_EQ(Mat().GetTextureScale("_MainTex"), glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(shared->GetTextureScale("_MainTex"), glm::vec2(1.0f)) << "the line's own material changes";
    std::set<int> seen;
    int last = link->index();
    bool sawFive = false;
    // A tick lasts as long as SpaceTime, so each pass must bring a new frame.
    for (int i = 0; i < 400; ++i) {
        Ticks(1);
        int k = link->index();
        EXPECT_NE(k, last);
        EXPECT_GE(k, 0);
        EXPECT_LE(k, 6);
        seen.insert(k);
        glm::vec2 offset = Mat().GetTextureOffset("_MainTex");
        // Exact comparison works because quarters and halves have exact float values. Frame 6, for
        // example, is column 2, row 1, giving (0.5, 0.5).
        EXPECT_EQ(offset, glm::vec2(0.25f * static_cast<float>(k % 4), 0.5f * static_cast<float>(k / 4)));
        if (k == 5) {
            EXPECT_EQ(offset, glm::vec2(0.25f, 0.5f));
            sawFive = true;
        }
        last = k;
    }
    EXPECT_EQ(seen.size(), 7u) << "every frame but the sheet's last cell";
    EXPECT_TRUE(sawFive);
}

// Three cells leave only frames 0 and 1 to draw, so barring a repeat forces alternation. The index
// starts at 0, hence 1 comes first.
TEST_F(LinkPuzzleTest, A3x1SheetAlternates) {
    auto* link = Link(3, 1);
    std::vector<int> frames;  // the first change comes with the first frame (0.1 s)
    for (int i = 0; i < 6; ++i) {
        Ticks(1);
        frames.push_back(link->index());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 0, 1, 0, 1, 0}));
}

TEST_F(LinkPuzzleTest, At30FramesASecondItChangesEveryThirdOrFourthFrame) {
    // Must precede Link, because the reset replaces the world that the object lives in.
    World::ResetForTests(1.0 / 30.0);
    auto* link = Link(4, 2);
    std::vector<int> gaps;
    int since = 0;
    int last = link->index();
    for (int i = 0; i < 90; ++i) {
        Ticks(1);
        ++since;
        if (link->index() != last) {
            gaps.push_back(since);
            since = 0;
            last = link->index();
        }
    }
    // Ninety ticks with gaps of at most four give at least 22 changes, so 20 leaves a margin and
    // keeps the loop below from passing on an empty list.
    ASSERT_GE(gaps.size(), 20u);
    for (int g : gaps) EXPECT_TRUE(g == 3 || g == 4) << g;
}

TEST_F(LinkPuzzleTest, EndPointsAndCountsTakeEffectAtTheNextChange) {
    auto* link = Link(4, 2);
    link->StartPosition = {1, 2, 3};
    link->EndPosition = {4, 5, 6};
    Ticks(1);  // Start, and the first change
    EXPECT_EQ(line->positions(), (std::vector<glm::vec3>{{1, 2, 3}, {4, 5, 6}}));
    link->StartPosition = {-1, 0, 0};
    EXPECT_EQ(line->positions()[0], glm::vec3(1, 2, 3)) << "not at once";
    Ticks(1);
    EXPECT_EQ(line->positions()[0], glm::vec3(-1, 0, 0));

    // More columns: a wider draw, offsets by the new columns, the scale kept.
    link->ColCount = 8;
    // Now 8 x 2 is 16 cells, so the highest frame drawn is 14: column 6, row 1, offset (1.5, 0.5)
    // with the column step still 0.25.
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        Ticks(1);
        int k = link->index();
        seen.insert(k);
        EXPECT_EQ(Mat().GetTextureOffset("_MainTex"),
                  glm::vec2(0.25f * static_cast<float>(k % 8), 0.5f * static_cast<float>(k / 8)));
    }
    EXPECT_EQ(*seen.rbegin(), 14);
    EXPECT_EQ(Mat().GetTextureScale("_MainTex"), glm::vec2(0.25f, 0.5f));
}

TEST_F(LinkPuzzleTest, SheetsOfFewerThanThreeFramesHoldTheirFrame) {
    // The products are 1, 2, 2, 0 and -2. Even two cells leave just frame 0 once the last is
    // excluded, so there is no different frame to change to.
    for (auto [cols, rows] : {std::pair{1, 1}, {2, 1}, {1, 2}, {0, 5}, {-1, 2}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        World::ResetForTests(0.1);
        auto* link = Link(cols, rows);
        link->EndPosition = {9, 0, 0};
        Ticks(5);
        EXPECT_EQ(link->index(), 0);
        EXPECT_EQ(Mat().GetTextureOffset("_MainTex"), glm::vec2(0.0f));
        EXPECT_EQ(line->positions(), (std::vector<glm::vec3>{{0, 0, 0}, {9, 0, 0}})) << "the points still follow";
        // Only finiteness is checked, as zero columns would make a plain 1 / cols infinite.
        glm::vec2 scale = Mat().GetTextureScale("_MainTex");
        EXPECT_TRUE(std::isfinite(scale.x) && std::isfinite(scale.y));
    }
}

TEST_F(LinkPuzzleTest, FromADocumentAndFromAScript) {
    Scene(R"({"objects": [{"name": "Link", "components": [
      {"type": "LineRenderer", "fields": {"material": {"shader": "Sprites/Default"}}},
      {"type": "LinkPuzzleBehaviour", "fields": {"ColCount": 4, "RowCount": 2, "SpaceTime": 0.2,
        "StartPosition": [0, 1, 0], "EndPosition": [2, 1, 0]}}]}]})");
    ASSERT_TRUE(Run(R"(
link = GameObject.Find("Link"):GetComponent("LinkPuzzleBehaviour")
assert(link.ColCount == 4 and link.RowCount == 2 and math.abs(link.SpaceTime - 0.2) < 1e-6, "counts and timing")
assert(link.StartPosition == Vector3(0, 1, 0) and link.EndPosition == Vector3(2, 1, 0), "end points")
link.EndPosition = Vector3(5, 5, 0)
link.SpaceTime = 0.1
link.ColCount = 3
link.RowCount = 1
)")) << FirstError();
    Ticks(1);
    auto* drawn = World::Main().Find("Link")->GetComponent<LineRenderer>();
    EXPECT_EQ(drawn->positions(), (std::vector<glm::vec3>{{0, 1, 0}, {5, 5, 0}}));
    // The script changed the counts before the first tick, so the scale comes from 3 x 1 and not
    // the document's 4 x 2.
    EXPECT_EQ(drawn->material()->GetTextureScale("_MainTex"), glm::vec2(1.0f / 3.0f, 1.0f));
    EXPECT_TRUE(errors.empty()) << FirstError();
}

}  // namespace
}  // namespace gs::test
