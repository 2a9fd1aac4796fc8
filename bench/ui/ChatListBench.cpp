// The chat list with 10,000 items of mixed heights: measuring an item (the
// fill of the template, a forced layout, its text shaped by the real faces),
// and a frame of scrolling (the content moved by the smallest item's height,
// the world ticked, one cell recycled and filled, the pool laid out).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "PairedRatio.h"
#include "UIBenchWorld.h"
#include "engine/ui/Text.h"
#include "engine/uikit/ContentSizeFitter.h"
#include "engine/uikit/ScrollRect.h"
#include "engine/uikit/VerticalLayoutGroup.h"
#include "ui/UIChatList.h"

namespace {

using namespace gs;

constexpr int kItems = 10000;

// Messages of one to four lines, and a few CJK ones.
std::vector<std::string> Messages() {
    const char* kinds[] = {"ok", "see you at the gate in ten minutes, bring the tickets",
                           "a long message that goes on and on about the raid tonight and who brings what, "
                           "and which boss we try first, and what happens if we wipe twice",
                           "好的，明天见", "which one?"};
    std::vector<std::string> out;
    for (int i = 0; i < kItems; ++i) out.emplace_back(kinds[(i * 7) % 5]);
    return out;
}

// A cell of the template's shape: a padded column holding one text, fitted to it.
RectTransform* Cell(const std::string& name, RectTransform* parent, glm::vec2 anchor) {
    RectTransform* cell = bench::MakeRect(name, parent, {400, 10}, anchor);
    auto* group = cell->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {12, 12, 8, 8};
    group->childForceExpandHeight = false;
    cell->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* label = bench::MakeRect("Label", cell, {376, 10});
    label->gameObject()->AddComponent<Text>()->fontSize = 24;
    return cell;
}

struct Chat {
    Chat() : messages(Messages()) {
        RectTransform* canvas = bench::MakeCanvas();
        RectTransform* view = bench::MakeRect("Chat", canvas, {400, 900});
        content = bench::MakeRect("Content", view, {400, 0}, {0.5f, 0.0f});
        RectTransform* cellTemplate = Cell("Template", canvas, glm::vec2(0.5f));
        cellTemplate->anchoredPosition.x = 2000;  // off the screen
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->horizontal = false;
        scroll->inertia = false;
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        list = view->gameObject()->AddComponent<UIChatList>();
        list->mMinItemHeight = 40;
        list->mTemplate = cellTemplate;
        for (int i = 0, n = list->GetNeedCeilCount(); i < n; ++i) Cell("cell", content, {0.5f, 0.0f});
        list->SetItemShowEvent({}, [this](const lua::LuaRef&, Transform* t, int, int item, bool) {
            t->Find("Label")->gameObject()->GetComponent<Text>()->text = messages[static_cast<std::size_t>(item)];
        });
    }
    void Frame() {
        if (step == 200) {
            step = 0;
            dir = -dir;
        }
        ++step;
        content->anchoredPosition.y -= 40.0f * static_cast<float>(dir);
        World::Main().Tick();
    }

    std::vector<std::string> messages;
    RectTransform* content = nullptr;
    UIChatList* list = nullptr;
    int step = 0;
    int dir = 1;
};

Chat& C() {
    static Chat chat;
    return chat;
}

void BM_ChatScrollFrame(benchmark::State& state) {
    Chat& chat = C();
    if (chat.list->mMaxCount == 0) chat.list->SetMaxCount(kItems);
    for (auto _ : state) chat.Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChatScrollFrame);

}  // namespace

int main(int argc, char** argv) {
    Chat& chat = C();
    auto t0 = std::chrono::steady_clock::now();
    chat.list->SetMaxCount(kItems);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const auto& h = chat.list->mCellHeighList;
    std::printf("chat list of %d items measured: %.1f us per item, content %.0f units high (%.1f per item)\n", kItems,
                seconds * 1e6 / kItems, h.back(), h.back() / kItems);
    gs::bench::RunBenchmarks(argc, argv);
    return 0;
}
