// The recycling list scrolled by one row per frame, with 100 items and with
// 1,000,000: a frame (the content moved, the world ticked, one row of cells
// recycled and filled) costs the same whatever the item count, and
// scrolling allocates nothing. Both lists live in one world and are
// scrolled in turn, so each frame also pays for the other list's idle step.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "AllocationCount.h"
#include "PairedRatio.h"
#include "UIBenchWorld.h"
#include "engine/uikit/ScrollRect.h"
#include "ui/UIWrapContent.h"

namespace {

using namespace gs;

// A list 800 high with rows of 100 (a pool of 9 cells), walking 40 rows down
// from `start` and back, one row a frame.
struct List {
    List(RectTransform* canvas, int items, int start, float x) {
        RectTransform* view = bench::MakeRect("List", canvas, {300, 800});
        view->anchoredPosition.x = x;
        content = bench::MakeRect("Content", view, {300, 0}, {0.5f, 1.0f});
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->horizontal = false;
        scroll->inertia = false;
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        wrap = view->gameObject()->AddComponent<UIWrapContent>();
        wrap->m_ItemHeigh = 100;
        wrap->m_ItemWidth = 300;
        for (int i = 0, n = wrap->GetNeedCeilCount(); i < n; ++i) bench::MakeRect("cell", content, {300, 100}, {0.5f, 1.0f});
        wrap->SetLuaTable({}, [this](const lua::LuaRef&, Transform*, int, int realIndex) { shown += realIndex; });
        wrap->SetMaxCount(items);
        if (start > 0) wrap->ResetPosition(start);
        content->anchoredPosition.y += 0.5f;  // between the thresholds
    }
    void Frame() {
        if (step == 40) {
            step = 0;
            dir = -dir;
        }
        ++step;
        content->anchoredPosition.y += 100.0f * static_cast<float>(dir);
        World::Main().Tick();
    }

    RectTransform* content = nullptr;
    UIWrapContent* wrap = nullptr;
    long long shown = 0;
    int step = 0;
    int dir = 1;
};

struct Lists {
    Lists() : canvas(bench::MakeCanvas()), small(canvas, 100, 0, -200), large(canvas, 1000000, 500000, 200) {
        for (int i = 0; i < 100; ++i) {  // every cell has moved: vectors and caches at their size
            small.Frame();
            large.Frame();
        }
    }
    RectTransform* canvas;
    List small;
    List large;
};

Lists& L() {
    static Lists lists;
    return lists;
}

constexpr int kFrames = 80;

void BM_ScrollOneRowPerFrame_100(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < kFrames; ++i) L().small.Frame();
    state.SetItemsProcessed(state.iterations() * kFrames);
}
void BM_ScrollOneRowPerFrame_1000000(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < kFrames; ++i) L().large.Frame();
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_ScrollOneRowPerFrame_100);
BENCHMARK(BM_ScrollOneRowPerFrame_1000000);

long long AllocationsOver(List& list, int frames) {
    long long before = bench::Allocations();
    for (int i = 0; i < frames; ++i) list.Frame();
    return bench::Allocations() - before;
}

}  // namespace

int main(int argc, char** argv) {
    bench::RunBenchmarks(argc, argv);
    Lists& lists = L();
    bench::CheckMethod("a frame's scroll by one row, 100 items", [&] { lists.small.Frame(); });
    bench::PrintTimeRatio("a frame's scroll by one row, 1,000,000 items / 100 items",
                          bench::TimeRatio([&] { lists.large.Frame(); }, [&] { lists.small.Frame(); }), 1.1);
    const int frames = 4000;
    long long small = AllocationsOver(lists.small, frames);
    long long large = AllocationsOver(lists.large, frames);
    std::printf("allocations while scrolling %d frames: 100 items %lld, 1,000,000 items %lld  (goal 0: %s)\n", frames,
                small, large, small == 0 && large == 0 ? "met" : "NOT met");
    return 0;
}
