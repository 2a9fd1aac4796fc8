// The frame capture's cost.
//
// Two numbers come out of the second part: the check's own cost per frame,
// and the ratio on a frame in which the screen is alive as a lobby's is
// (20 cells moving, a timer label rewritten every frame). On a frame where
// nothing at all happens (no component has a step: a tenth of a
// microsecond) the check is a visible share, shown for information.
//
// A capture: a 1080 x 1920 screen of 500 graphics (250 images, plain,
// sprite-textured and radially filled, 249 texts of a few words, and one
// stencil mask over a quarter of them), drawn by FrameDrawer and written as
// PNG; the median time of each over the runs is printed, with the fastest
// and slowest.
//
// The frame loop without captures: the same screen ticking, with the
// capture check the host program makes after each frame
// (ScreenCapture::EndOfFrame with nothing asked for) against the same
// frames without it, paired blocks as every benchmark here. The goal is no
// difference beyond the method's own noise (1.00 +- 0.03).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchTools.h"
#include "PairedRatio.h"
#include "engine/animation/Tweener.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/capture/FrameDrawer.h"
#include "engine/capture/ScreenCapture.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace {

using namespace gs;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080, kHeight = 1920;

RectTransform* Place(GameObject* go, glm::vec2 at, glm::vec2 size) {
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return rt;
}

std::shared_ptr<Sprite> Icon() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 160,
                                     static_cast<std::uint8_t>((x - 32) * (x - 32) + (y - 32) * (y - 32) < 900 ? 255 : 0)});
    auto tex = std::make_shared<Texture2D>("icon", 64, 64, std::move(rgba));
    return std::make_shared<Sprite>("icon", tex, glm::vec4(0, 0, 64, 64));
}

// The screen: a grid of cells, each an image with a label, 20 rows of 12;
// the mask (an image with a Mask) holds the lower-left quarter's cells.
int BuildScreen() {
    World::ResetForTests();
    ScreenCapture::Reset();
    Screen::SetDeviceSize(kWidth, kHeight);
    World::Main().CreateGameObject("Camera")->AddComponent<Camera>()->backgroundColor = {0.1f, 0.1f, 0.15f, 1};
    GameObject* canvas = World::Main().CreateGameObject("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;

    GameObject* maskGo = World::Main().CreateGameObject("Mask", canvas->transform(), true);
    Place(maskGo, {0, 0}, {kWidth / 2.0f, kHeight / 2.0f});
    maskGo->AddComponent<Image>()->color = {1, 1, 1, 1};
    maskGo->AddComponent<Mask>();
    int graphics = 1;

    auto icon = Icon();
    const float cw = kWidth / 12.0f, ch = kHeight / 21.0f;
    for (int i = 0; graphics < 500; ++i) {
        int col = i % 12, row = i / 12;
        glm::vec2 at{col * cw, row * ch};
        bool masked = at.x < kWidth / 2.0f && at.y < kHeight / 2.0f;
        Transform* parent = masked ? maskGo->transform() : canvas->transform();
        GameObject* cell = World::Main().CreateGameObject("Cell", parent, true);
        // Inside the mask the cells hang 20 pixels over its edge, as a list's do.
        Place(cell, masked ? at + glm::vec2(20, 20) : at, {cw - 6, ch - 6});
        auto* image = cell->AddComponent<Image>();
        image->color = {0.3f + 0.05f * static_cast<float>(col % 8), 0.4f, 0.6f, 0.9f};
        if (i % 3 == 1) image->SetSprite(icon);
        if (i % 3 == 2) {
            image->SetType(Image::Type::Filled);
            image->SetFillMethod(Image::FillMethod::Radial360);
            image->SetFillAmount(0.3f + 0.05f * static_cast<float>(i % 10));
        }
        ++graphics;
        if (graphics == 500) break;
        GameObject* label = World::Main().CreateGameObject("Label", cell->transform(), true);
        Place(label, {4, 4}, {cw - 14, ch / 2});
        auto* text = label->AddComponent<Text>();
        text->text = "Item " + std::to_string(i) + " x" + std::to_string(i % 9 + 1);
        text->fontSize = 22;
        text->color = {1, 1, 1, 1};
        ++graphics;
    }
    for (int f = 0; f < 3; ++f) World::Main().Tick();  // laid out and meshes built, as a running game has them
    return graphics;
}

// A label showing the frame number, rewritten every frame.
class FrameLabel : public Component {
public:
    unsigned Steps() const override { return kUpdate; }
    void Update() override {
        text->text = "frame " + std::to_string(World::Main().FrameCount());
        text->SetVerticesDirty();
    }
    Text* text = nullptr;
};

// The screen alive: 20 cells move back and forth, one label counts frames.
void Animate() {
    GameObject* canvas = nullptr;
    for (const auto& root : World::Main().Roots())
        if (root->GetComponent<Canvas>()) canvas = root.get();
    Transform* t = canvas->transform();
    for (int i = 0, moved = 0; i < t->childCount() && moved < 20; ++i) {
        GameObject* cell = t->GetChild(i)->gameObject();
        if (cell->GetComponent<Mask>() || i % 7 != 0) continue;
        TweenArgs a;
        a.name = "sway";
        a.time = 1.5f;
        a.loopType = "PingPong";
        a.isLocal = true;
        Tweener::MoveTo(*cell, cell->transform()->localPosition + glm::vec3(30, 0, 0), a);
        ++moved;
    }
    GameObject* go = World::Main().CreateGameObject("Timer", t, true);
    Place(go, {20, kHeight - 60.0f}, {300, 50});
    auto* label = go->AddComponent<FrameLabel>();
    label->text = go->AddComponent<Text>();
    label->text->fontSize = 30;
    for (int f = 0; f < 3; ++f) World::Main().Tick();
}

struct Times {
    double median, min, max;
};

template <class F>
Times TimeRuns(int runs, F&& f) {
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        auto t0 = Clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

}  // namespace

int main() {
    int graphics = BuildScreen();
    std::printf("a %d x %d screen of %d graphics (images, texts, one mask)\n", kWidth, kHeight, graphics);

    bench::ScratchDir dir("capture");
    const std::string png = (dir.Path() / "frame.png").string();
    FrameDrawer drawer(kWidth, kHeight);
    drawer.Draw(World::Main());  // fonts and glyphs loaded once, as in a run's first capture
    Times draw = TimeRuns(15, [&] { drawer.Draw(World::Main()); });
    Times write = TimeRuns(15, [&] {
        if (std::string error = drawer.WritePng(png); !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
    });
    std::printf("capture: draw %.1f ms (min %.1f, max %.1f); write PNG %.1f ms (min %.1f, max %.1f); "
                "per capture %.1f ms\n",
                draw.median, draw.min, draw.max, write.median, write.min, write.max, draw.median + write.median);

    // The host program's frame: Tick, then the capture check.
    auto check = [] {
        if (!ScreenCapture::EndOfFrame(World::Main(), World::Main().FrameCount()).empty()) std::exit(1);
    };
    auto without = [&] { World::Main().Tick(); };
    auto with = [&] {
        World::Main().Tick();
        check();
    };
    Times checkTime = TimeRuns(1, [&] {
        for (int i = 0; i < 1000000; ++i) check();
    });
    std::printf("the capture check of a frame that asks for none: %.1f ns\n", checkTime.median * 1e6 / 1000000);
    Times idle = TimeRuns(2001, without);
    std::printf("an idle frame (no component has a step): %.2f us\n", idle.median * 1000);
    bench::PrintInfoRatio("an idle frame with the check / without", bench::TimeRatio(with, without));

    Animate();
    Times alive = TimeRuns(2001, without);
    std::printf("a frame of the screen alive, without captures: %.1f us\n", alive.median * 1000);
    bench::CheckMethod("a frame of the screen alive", without);
    bench::PrintTimeRatio("frame with the capture check / without (no capture asked)", bench::TimeRatio(with, without),
                          1.03);
    return 0;
}
