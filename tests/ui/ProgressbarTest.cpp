// The progress bar's three quads: the caps kept whole at the fill edge,
// shrunk while the bar is shorter than both caps, caps shrunk to fit a
// narrow bar, nothing visible at 0; other image types draw as images; the
// header follows the fill edge.
#include "ui/Progressbar.h"

#include <algorithm>
#include <vector>

#include "ui/UIRootFixture.h"

namespace gs::test {
namespace {

class ProgressbarTest : public UIRootTest {
protected:
    void SetUp() override {
        UIRootTest::SetUp();
        bar = Rect("Bar", {0, 0}, {200, 20})->gameObject()->AddComponent<Progressbar>();
        // A 64-pixel sprite of a 128-pixel texture, 10-pixel caps, one pixel
        // per unit (100 on the sprite over the canvas's 100).
        auto tex = std::make_shared<Texture2D>("t", 128, 16, std::vector<std::uint8_t>{});
        bar->SetSprite(std::make_shared<Sprite>("s", tex, glm::vec4(64, 0, 64, 16), glm::vec4(10, 0, 10, 0)));
        bar->SetType(Image::Type::Filled);
    }
    std::vector<float> Xs() {
        const Mesh& m = bar->GetMesh();
        std::vector<float> xs;
        for (std::size_t q = 0; q < m.vertices.size(); q += 4) xs.push_back(m.vertices[q].x + 100);  // relative to x
        xs.push_back(m.vertices.back().x + 100);
        return xs;
    }
    std::vector<float> Us() {
        const Mesh& m = bar->GetMesh();
        std::vector<float> us;
        for (std::size_t q = 0; q < m.uv.size(); q += 4) us.push_back(m.uv[q].x);
        us.push_back(m.uv.back().x);
        return us;
    }
    Progressbar* bar = nullptr;
};

TEST_F(ProgressbarTest, CapsStayWholeAtTheFillEdge) {
    const float uMin = 0.5f, U = 0.5f;
    const struct {
        float fill;
        std::vector<float> xs;
        std::vector<float> us;
    } cases[] = {
        {0.5f, {0, 10, 90, 100}, {uMin, uMin + U * 10 / 64, 1.0f - U * 10 / 64, 1.0f}},
        {0.05f, {0, 5, 5, 10}, {uMin, uMin + U * 10 / 64 * 0.5f, 1.0f - U * 10 / 64 * 0.5f, 1.0f}},
        {0.0f, {0, 0, 0, 0}, {uMin, uMin, 1.0f, 1.0f}},
        {1.0f, {0, 10, 190, 200}, {uMin, uMin + U * 10 / 64, 1.0f - U * 10 / 64, 1.0f}},
    };
    for (const auto& c : cases) {
        bar->SetFillAmount(c.fill);
        EXPECT_EQ(bar->GetMesh().vertexCount(), 12) << c.fill;
        auto xs = Xs(), us = Us();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(xs[static_cast<std::size_t>(i)], c.xs[static_cast<std::size_t>(i)], 1e-4f) << c.fill << " x" << i;
            EXPECT_NEAR(us[static_cast<std::size_t>(i)], c.us[static_cast<std::size_t>(i)], 1e-6f) << c.fill << " u" << i;
        }
    }
    // The quads' order within: (min, min), (min, max), (max, max), (max, min).
    bar->SetFillAmount(0.5f);
    const Mesh& m = bar->GetMesh();
    EXPECT_EQ(m.vertices[5], glm::vec3(-90, 10, 0));
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8}));
}

TEST_F(ProgressbarTest, ABarNarrowerThanItsCapsShrinksThemFirst) {
    static_cast<RectTransform*>(bar->transform())->sizeDelta = {15, 20};
    bar->SetFillAmount(1.0f);
    const Mesh& m = bar->GetMesh();
    EXPECT_NEAR(m.vertices[4].x, 0.0f, 1e-4f);  // each cap 7.5 wide, no middle
    EXPECT_NEAR(m.vertices[8].x, 0.0f, 1e-4f);
    EXPECT_NEAR(m.vertices[11].x, 7.5f, 1e-4f);
    // No caps at all and nothing filled: no shares to divide by.
    bar->SetSprite(std::make_shared<Sprite>("plain", bar->sprite()->texture(), glm::vec4(0, 0, 64, 16)));
    bar->SetFillAmount(0.0f);
    for (const auto& v : bar->GetMesh().vertices) EXPECT_FLOAT_EQ(v.x, -7.5f);
}

TEST_F(ProgressbarTest, OtherTypesDrawAsImagesAndLeaveTheHeader) {
    RectTransform* header = Rect("Glow", {0, 0}, {8, 8}, static_cast<RectTransform*>(bar->transform()));
    bar->m_Header = header->gameObject();
    bar->SetFillAmount(0.25f);
    Ticks(1);  // the bar is rebuilt at the next frame
    EXPECT_FLOAT_EQ(header->anchoredPosition.x, 200 * 0.25f - 100);  // at the fill edge of a centred bar
    EXPECT_FLOAT_EQ(header->anchoredPosition.y, 0.0f);
    bar->SetType(Image::Type::Simple);
    bar->SetFillAmount(0.75f);
    EXPECT_EQ(bar->GetMesh().vertexCount(), 4);
    EXPECT_FLOAT_EQ(header->anchoredPosition.x, -50.0f);  // not moved
    bar->SetType(Image::Type::Filled);
    bar->SetSprite(nullptr);
    EXPECT_EQ(bar->GetMesh().vertexCount(), 4);  // without a sprite: the plain quad
}

}  // namespace
}  // namespace gs::test
