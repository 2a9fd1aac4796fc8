// A layout pass over 1,000 rectangles: a column of 100 rows, each a row
// group of 9 fixed-size cells, the whole fitted to its content. Prints the
// time per rectangle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "PairedRatio.h"
#include "UIBenchWorld.h"
#include "engine/uikit/ContentSizeFitter.h"
#include "engine/uikit/HorizontalLayoutGroup.h"
#include "engine/uikit/LayoutElement.h"
#include "engine/uikit/LayoutRebuilder.h"
#include "engine/uikit/VerticalLayoutGroup.h"

namespace {

using namespace gs;

constexpr int kRows = 100;
constexpr int kCells = 9;
// The + 1 is the row itself: 100 * (9 + 1) = 1,000. The column is not counted.
constexpr int kRects = kRows * (kCells + 1);

RectTransform* Build() {
    RectTransform* canvas = bench::MakeCanvas();
    RectTransform* column = bench::MakeRect("Column", canvas, {700, 10}, {0.5f, 1.0f});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 4;
    group->childForceExpandHeight = false;
    column->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int r = 0; r < kRows; ++r) {
        RectTransform* row = bench::MakeRect("Row", column, {0, 0});
        auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->spacing = 2;
        h->padding = {4, 4, 2, 2};
        for (int c = 0; c < kCells; ++c) {
            RectTransform* cell = bench::MakeRect("Cell", row, {0, 0});
            auto* e = cell->gameObject()->AddComponent<LayoutElement>();
            e->m_MinWidth = 40;
            e->m_PreferredWidth = 70;
            // Heights cycle through 30, 40 and 50 along a row and shift by one from row to row, so
            // each row holds all three and its tallest cell is 50.
            e->m_PreferredHeight = 30 + static_cast<float>((r + c) % 3) * 10;
            // Odd columns get 1 and even ones 0, so four of the nine cells are flexible.
            e->m_FlexibleWidth = c % 2;
        }
    }
    return column;
}

// Built on the first call and then kept, so the benchmark and the timing in main lay out the same
// tree. Building again would reset the world this one lives in.
RectTransform* Root() {
    static RectTransform* root = Build();
    return root;
}

void BM_LayoutPass1000Rects(benchmark::State& state) {
    RectTransform* root = Root();
    for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    // Counting rectangles rather than passes makes the reported rate rectangles per second.
    state.SetItemsProcessed(state.iterations() * kRects);
}
BENCHMARK(BM_LayoutPass1000Rects);

}  // namespace

int main(int argc, char** argv) {
    gs::bench::RunBenchmarks(argc, argv);
    // If a filter kept the benchmark from running, the tree is built here, before the clock
    // starts.
    RectTransform* root = Root();
    const int passes = 200;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < passes; ++i) LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // 200 passes make 200,000 rectangles, so 0.01 seconds would print as 50 ns each.
    std::printf("layout pass over %d rectangles: %.1f ns per rectangle (column %.0f units high)\n", kRects,
                seconds * 1e9 / (passes * kRects), root->rect().w);
    return 0;
}
