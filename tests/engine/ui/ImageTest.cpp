// Image meshes: simple with the sprite's outer UV (and its shape kept),
// nine slices with borders shrunk to fit, tiles, and the linear and radial
// fills from each origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/JsonFields.h"
#include "engine/core/ObjectResolver.h"
#include "engine/core/Screen.h"
#include "engine/EngineTestUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace gs::test {
namespace {

// Twice the signed area of the mesh's triangles, summed as absolute values.
float Area(const Mesh& m) {
    float a = 0.0f;
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        glm::vec2 p = m.vertices[m.triangles[t]], q = m.vertices[m.triangles[t + 1]], r = m.vertices[m.triangles[t + 2]];
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}
glm::vec2 Centroid(const Mesh& m) {
    glm::vec2 c(0.0f);
    float total = 0.0f;
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        glm::vec2 p = m.vertices[m.triangles[t]], q = m.vertices[m.triangles[t + 1]], r = m.vertices[m.triangles[t + 2]];
        float a = std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        c += (p + q + r) / 3.0f * a;
        total += a;
    }
    return total > 0.0f ? c / total : c;
}
std::vector<float> Xs(const Mesh& m) {
    std::vector<float> xs;
    for (const auto& v : m.vertices) xs.push_back(v.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
}

class ImageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetDeviceSize(800, 800);
        GameObject* root = W().CreateGameObject("Canvas", nullptr, true);
        root->AddComponent<Canvas>();
        GameObject* go = W().CreateGameObject("Image", root->transform(), true);
        rect = static_cast<RectTransform*>(go->transform());
        rect->sizeDelta = {200, 100};
        image = go->AddComponent<Image>();
        // 64 x 32 texture; the sprite is its right half with a 4-pixel border
        // left and right, at one pixel per unit.
        texture = std::make_shared<Texture2D>("t", 64, 32, std::vector<std::uint8_t>{});
        sprite = std::make_shared<Sprite>("s", texture, glm::vec4(32, 0, 32, 32), glm::vec4(4, 0, 4, 0), 100.0f);
        image->SetSprite(sprite);
    }
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Sprite> sprite;
};

TEST_F(ImageTest, SimpleStretchesTheWholeSprite) {
    const Mesh& m = image->GetMesh();
    EXPECT_EQ(Xs(m), (std::vector<float>{-100, 100}));
    EXPECT_EQ(m.uv[0], glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(m.uv[2], glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(image->mainTexture(), texture);
    image->SetPreserveAspect(true);  // a square sprite in a 200 x 100 rectangle
    EXPECT_EQ(Xs(image->GetMesh()), (std::vector<float>{-50, 50}));
    image->SetSprite(nullptr);
    image->SetType(Image::Type::Sliced);
    EXPECT_EQ(image->GetMesh().vertexCount(), 4);  // without a sprite: the plain quad
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.5f);
    EXPECT_EQ(Xs(image->GetMesh()), (std::vector<float>{-100, 0}));  // but a fill still fills its share
}

TEST_F(ImageTest, SlicedKeepsTheBorder) {
    image->SetType(Image::Type::Sliced);
    EXPECT_EQ(image->GetMesh().vertexCount(), 36);
    EXPECT_EQ(Xs(image->GetMesh()), (std::vector<float>{-100, -96, 96, 100}));
    EXPECT_FLOAT_EQ(Area(image->GetMesh()), 200.0f * 100.0f);
    image->SetFillCenter(false);
    EXPECT_EQ(image->GetMesh().vertexCount(), 32);
    // Narrower than its border: both sides shrink alike.
    rect->sizeDelta = {4, 100};
    image->SetFillCenter(true);
    EXPECT_EQ(Xs(image->GetMesh()), (std::vector<float>{-2, 0, 2}));
    // Units: a sprite at 50 pixels per unit has a border twice as wide.
    rect->sizeDelta = {200, 100};
    image->SetSprite(std::make_shared<Sprite>("s", texture, glm::vec4(32, 0, 32, 32), glm::vec4(4, 0, 4, 0), 50.0f));
    EXPECT_EQ(Xs(image->GetMesh()), (std::vector<float>{-100, -92, 92, 100}));
    image->SetSprite(std::make_shared<Sprite>("plain", texture, glm::vec4(0, 0, 32, 32)));
    EXPECT_EQ(image->GetMesh().vertexCount(), 4);  // no border: simple
}

TEST_F(ImageTest, TiledRepeatsTheMiddle) {
    image->SetType(Image::Type::Tiled);
    // Middle 192 wide, tiles 24: 8 columns; 100 high, tiles 32: 4 rows (the last cut short).
    const Mesh& m = image->GetMesh();
    EXPECT_FLOAT_EQ(Area(m), 200.0f * 100.0f);
    EXPECT_EQ(m.vertexCount(), 4 * (8 + 2) * 4);
    float topV = 0.0f;
    for (const auto& uv : m.uv) topV = std::max(topV, uv.y);
    EXPECT_FLOAT_EQ(topV, 1.0f);
    // Too many tiles: they grow until the whole mesh, borders included,
    // stays within its cap, and still covers the rectangle.
    for (glm::vec2 size : {glm::vec2(1e7f, 100), glm::vec2(1e5f, 1e5f), glm::vec2(40, 1e9f)}) {
        rect->sizeDelta = size;
        const Mesh& big = image->GetMesh();
        EXPECT_LE(big.vertexCount(), 4 * 16000) << size.x << " x " << size.y;
        EXPECT_NEAR(Area(big), double(size.x) * size.y, 1e-3 * double(size.x) * size.y) << size.x << " x " << size.y;
    }
}

TEST_F(ImageTest, LinearFillsFromEachOrigin) {
    image->SetType(Image::Type::Filled);
    const struct {
        Image::FillMethod method;
        int origin;
        float amount;
        glm::vec4 bounds;  // xMin, yMin, xMax, yMax
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {-100, -50, -50, 50}},
        {Image::FillMethod::Horizontal, 1, 0.25f, {50, -50, 100, 50}},
        {Image::FillMethod::Vertical, 0, 0.5f, {-100, -50, 100, 0}},
        {Image::FillMethod::Vertical, 1, 0.5f, {-100, 0, 100, 50}},
    };
    for (const auto& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        auto [lo, hi] = image->GetMesh().Bounds();
        EXPECT_EQ(glm::vec4(lo.x, lo.y, hi.x, hi.y), c.bounds) << int(c.method) << " " << c.origin;
    }
    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->SetFillOrigin(0);
    image->SetFillAmount(0.5f);
    EXPECT_EQ(image->GetMesh().uv[2], glm::vec2(0.75f, 1.0f));
    image->SetFillAmount(0.0f);
    EXPECT_EQ(image->GetMesh().vertexCount(), 0);
}

TEST_F(ImageTest, RadialFillsSweepFromTheirOrigin) {
    rect->sizeDelta = {100, 100};
    image->SetType(Image::Type::Filled);
    const struct {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
        glm::vec2 towards;  // the sign of the filled part's centroid
    } cases[] = {
        {Image::FillMethod::Radial360, 0, true, 0.25f, 2500, {-1, -1}},  // from the bottom, towards the left
        {Image::FillMethod::Radial360, 0, false, 0.25f, 2500, {1, -1}},
        {Image::FillMethod::Radial360, 2, true, 0.5f, 5000, {1, 0}},     // from the top: the right half
        {Image::FillMethod::Radial360, 1, true, 1.0f, 10000, {0, 0}},
        {Image::FillMethod::Radial180, 0, true, 0.5f, 5000, {-1, 0}},    // about the bottom edge, from the left
        {Image::FillMethod::Radial90, 0, true, 0.5f, 5000, {-1, 1}},     // about the bottom left, from the left edge
        {Image::FillMethod::Radial90, 2, false, 1.0f, 10000, {0, 0}},
    };
    for (const auto& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        const Mesh& m = image->GetMesh();
        EXPECT_NEAR(Area(m), c.area, 0.5f) << int(c.method) << " " << c.origin << " " << c.amount;
        glm::vec2 centre = Centroid(m);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(c.towards[i], std::abs(centre[i]) < 1e-3f ? 0.0f : std::copysign(1.0f, centre[i]))
                << int(c.method) << " " << c.origin << " axis " << i << " centroid " << centre.x << ", " << centre.y;
    }
}

// "type" and "fillMethod" are read as a value name or a number; anything else
// is refused and leaves the image as it was.
TEST_F(ImageTest, EnumFieldsTakeANameOrANumber) {
    ObjectResolver refs({}, true);
    auto apply = [&](const char* fields) { image->ApplyFields(nlohmann::json::parse(fields), refs); };
    apply(R"({"type": "Filled", "fillMethod": "Radial180"})");
    EXPECT_EQ(image->type(), Image::Type::Filled);
    EXPECT_EQ(image->fillMethod(), Image::FillMethod::Radial180);
    apply(R"({"type": 1, "fillMethod": 4})");
    EXPECT_EQ(image->type(), Image::Type::Sliced);
    EXPECT_EQ(image->fillMethod(), Image::FillMethod::Radial360);
    apply(R"({"type": null})");  // null leaves it
    EXPECT_EQ(image->type(), Image::Type::Sliced);
    for (const char* bad : {R"({"type": "Stretched"})", R"({"type": "filled"})", R"({"type": 4})", R"({"type": -1})",
                            R"({"type": true})", R"({"fillMethod": "Radial360 "})", R"({"fillMethod": 5})"}) {
        EXPECT_THROW(apply(bad), SceneDocumentError) << bad;
        EXPECT_EQ(image->type(), Image::Type::Sliced) << bad;
        EXPECT_EQ(image->fillMethod(), Image::FillMethod::Radial360) << bad;
    }
}

}  // namespace
}  // namespace gs::test
