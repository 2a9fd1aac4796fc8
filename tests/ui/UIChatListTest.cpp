// The chat list: its pool size, measuring every item on the template, the
// pool filled from the bottom, recycling one cell at a time in both
// directions, and new items at either end.
#include "ui/UIChatList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/uikit/ContentSizeFitter.h"
#include "engine/uikit/LayoutElement.h"
#include "engine/uikit/UIKitFixture.h"

namespace gs::test {
namespace {

struct Show {
    std::string cell;
    int index, realIndex;
    bool isDrag;
    friend bool operator==(const Show&, const Show&) = default;
};

// A list `viewHeight` high over a content anchored at its bottom, `cells`
// cells pivoted at their bottom edge, and a template whose height the
// callback sets to the item's height (heights[k], or 50), as a fitted
// layout element would.
class UIChatListTest : public UIKitTest {
protected:
    UIChatList* Make(float viewHeight, int cells, float minHeight = 50) {
        mView = Rect("Chat", nullptr, {400, viewHeight});
        mContent = Rect("Content", mView, {400, 0}, {0.5f, 0.0f});
        for (int i = 0; i < cells; ++i) Rect("c" + std::to_string(i), mContent, {400, 10}, {0.5f, 0.0f});
        mTemplate = Rect("Template", nullptr, {400, 10});
        mTemplate->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        mSize = mTemplate->gameObject()->AddComponent<LayoutElement>();
        auto* scroll = mView->gameObject()->AddComponent<ScrollRect>();
        scroll->SetContent(mContent);
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        scroll->inertia = false;
        auto* list = mView->gameObject()->AddComponent<UIChatList>();
        list->mMinItemHeight = minHeight;
        list->mTemplate = mTemplate;
        list->SetItemShowEvent({}, [this](const lua::LuaRef&, Transform* t, int index, int realIndex, bool isDrag) {
            mShows.push_back({t->gameObject()->GetName(), index, realIndex, isDrag});
            if (t == mTemplate) mSize->m_PreferredHeight = Height(realIndex);
        });
        return list;
    }
    float Height(int k) const { return k < static_cast<int>(heights.size()) ? heights[static_cast<std::size_t>(k)] : 50.0f; }
    float CellY(const std::string& name) const {
        return static_cast<RectTransform*>(mContent->Find(name))->anchoredPosition.y;
    }
    bool Active(const std::string& name) const { return mContent->Find(name)->gameObject()->activeSelf(); }
    void ScrollTo(float y) {
        mContent->anchoredPosition.y = y;
        Ticks(1);
    }
    // Fills of pool cells only (not of the template).
    std::vector<Show> TakeShows() {
        std::vector<Show> out;
        for (auto& s : std::exchange(mShows, {}))
            if (s.cell != "Template") out.push_back(s);
        return out;
    }
    std::vector<Show> TakeTemplateShows() {
        std::vector<Show> out;
        for (auto& s : std::exchange(mShows, {}))
            if (s.cell == "Template") out.push_back(s);
        return out;
    }

    std::vector<float> heights;
    RectTransform* mView = nullptr;
    RectTransform* mContent = nullptr;
    RectTransform* mTemplate = nullptr;
    LayoutElement* mSize = nullptr;
    std::vector<Show> mShows;
};

TEST_F(UIChatListTest, PoolSizeIsTheSmallestItemsThatFitPlusOne) {
    UIChatList* list = Make(600, 0, 80);
    EXPECT_EQ(list->GetNeedCeilCount(), 9);
    EXPECT_EQ(list->mItemCount, 9);
}

TEST_F(UIChatListTest, ItemsAreMeasuredAndStackedFromTheBottom) {
    heights = {50, 70, 40};
    UIChatList* list = Make(600, 9);
    list->GetNeedCeilCount();
    list->SetMaxCount(3);
    EXPECT_EQ(list->mCellHeighList, (std::vector<float>{50, 120, 160}));
    EXPECT_FLOAT_EQ(mContent->rect().w, 160);
    // Children 3 to 8 are left out; child 2 holds the newest item, child 0 the oldest.
    for (int i = 3; i < 9; ++i) EXPECT_FALSE(Active("c" + std::to_string(i)));
    EXPECT_EQ(TakeShows(), (std::vector<Show>{{"c2", 2, 0, false}, {"c1", 1, 1, false}, {"c0", 0, 2, false}}));
    EXPECT_EQ(CellY("c2"), 0);
    EXPECT_EQ(CellY("c1"), 50);
    EXPECT_EQ(CellY("c0"), 120);
    EXPECT_EQ(list->GetCurrentIndex(), 0);

    // Without a template every item measures nothing.
    list->mTemplate = nullptr;
    list->SetMaxCount(3);
    EXPECT_EQ(list->mCellHeighList, (std::vector<float>{0, 0, 0}));
}

TEST_F(UIChatListTest, CellsRecycleOneAtATimeAsItemsLeaveAndReturn) {
    UIChatList* list = Make(400, 9);  // items of 50: 8 show, 9 cells
    list->GetNeedCeilCount();
    list->SetMaxCount(12);
    TakeShows();
    ScrollTo(-50);  // exactly the newest item's height: nothing yet
    EXPECT_TRUE(TakeShows().empty());
    ScrollTo(-50.5f);
    // The newest cell (last child) goes on top of the oldest, for item 9.
    EXPECT_EQ(TakeShows(), (std::vector<Show>{{"c8", 0, 9, true}}));
    EXPECT_EQ(mContent->GetChild(0)->gameObject()->GetName(), "c8");
    EXPECT_EQ(CellY("c8"), 450);
    EXPECT_EQ(list->GetCurrentIndex(), 1);

    for (float y : {-100.5f, -150.5f}) ScrollTo(y);
    EXPECT_EQ(list->GetCurrentIndex(), 3);  // items 3 to 11 in the pool: the oldest is in
    TakeShows();
    ScrollTo(-200.5f);
    EXPECT_TRUE(TakeShows().empty());
    EXPECT_EQ(list->GetCurrentIndex(), 3);

    // Back: item 2 starts to show at the bottom and the oldest cell takes it.
    ScrollTo(-149.5f);
    EXPECT_EQ(list->GetCurrentIndex(), 2);
    auto shows = TakeShows();
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].index, 8);
    EXPECT_EQ(shows[0].realIndex, 2);
    EXPECT_EQ(CellY(shows[0].cell), 100);
    EXPECT_EQ(mContent->GetChild(8)->gameObject()->GetName(), shows[0].cell);
}

TEST_F(UIChatListTest, ANewestItemTakesTheListBackToRest) {
    UIChatList* list = Make(400, 9);  // items of 50
    list->GetNeedCeilCount();
    list->SetMaxCount(20);
    auto before = list->mCellHeighList;
    for (float y : {-50.5f, -100.5f}) ScrollTo(y);
    EXPECT_EQ(list->GetCurrentIndex(), 2);
    TakeShows();
    heights = {30};  // the new item 0
    list->AddItemHead();
    EXPECT_EQ(list->mMaxCount, 21);
    EXPECT_EQ(list->GetCurrentIndex(), 0);
    EXPECT_EQ(mContent->anchoredPosition.y, 0);
    ASSERT_EQ(list->mCellHeighList.size(), 21u);
    EXPECT_EQ(list->mCellHeighList[0], 30);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(list->mCellHeighList[i + 1], before[i] + 30);
    EXPECT_FLOAT_EQ(mContent->rect().w, 1030);
    auto shows = TakeShows();
    ASSERT_EQ(shows.size(), 9u);  // the whole pool, newest at the bottom
    EXPECT_EQ(shows[0].realIndex, 0);
    EXPECT_EQ(shows[0].index, 8);
    // Back at rest the moves raise nothing further.
    Ticks(2);
    EXPECT_TRUE(TakeShows().empty());
}

TEST_F(UIChatListTest, OlderItemsAreMeasuredOnTopAndNothingElseMoves) {
    UIChatList* list = Make(400, 9);
    list->GetNeedCeilCount();
    list->SetMaxCount(5);
    auto before = list->mCellHeighList;
    const float y0 = CellY("c8");
    mShows.clear();
    for (int bad : {0, -3}) {
        list->AddItemTop(bad);
        EXPECT_EQ(list->mCellHeighList, before);
        EXPECT_TRUE(mShows.empty());
    }
    heights = {50, 50, 50, 50, 50, 20, 60};
    list->AddItemTop(2);
    EXPECT_EQ(TakeTemplateShows(), (std::vector<Show>{{"Template", 0, 5, false}, {"Template", 0, 6, false}}));
    EXPECT_EQ(list->mCellHeighList, (std::vector<float>{50, 100, 150, 200, 250, 270, 330}));
    EXPECT_FLOAT_EQ(mContent->rect().w, 330);
    EXPECT_EQ(list->mMaxCount, 7);
    // The pool stays as it was: the cells left out stay out until a reset.
    EXPECT_EQ(CellY("c8"), y0);
    EXPECT_FALSE(Active("c5"));
    EXPECT_EQ(list->GetCurrentIndex(), 0);
    EXPECT_THROW(list->SetMaxCount(-1), std::invalid_argument);
}

}  // namespace
}  // namespace gs::test
