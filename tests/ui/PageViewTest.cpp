// The page view: page positions, swipes that snap to the next page in their
// direction, a pull past the end, jumps by script and their reports.
#include "ui/PageView.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineTestUtil.h"
#include "engine/uikit/UIKitFixture.h"

namespace gs::test {
namespace {

// A view one page (750) wide over a content of 4 pages, 3000 wide.
class PageViewTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        RectTransform* view = Rect("Pages", nullptr, {750, 600});
        view->gameObject()->AddComponent<Graphic>();
        mContent = Rect("Content", view, {3000, 600}, {0.0f, 0.5f});
        for (int i = 0; i < 4; ++i) Rect("p" + std::to_string(i), mContent, {750, 600}, {0.0f, 0.5f});
        mScroll = view->gameObject()->AddComponent<ScrollRect>();
        mScroll->SetContent(mContent);
        mScroll->vertical = false;
        mPages = view->gameObject()->AddComponent<PageView>();
        mPages->SetLuaTable({}, [this](const lua::LuaRef&, int page) { mReports.push_back(page); });
    }
    float P() const { return mScroll->horizontalNormalizedPosition(); }
    // A swipe from the middle: past the drag threshold, then `dx` pixels.
    void Swipe(float dx, bool release = true) {
        float lead = dx < 0 ? -20.0f : 20.0f;
        mEvents->PointerDown(At(0, 0));
        mEvents->PointerMove(At(lead, 0));
        mEvents->PointerMove(At(lead + dx, 0));
        Ticks(1);
        if (release) mEvents->PointerUp(At(lead + dx, 0));
    }
    void Settle() { Ticks(20); }  // the snap takes 1 / smooting = 0.25 s

    RectTransform* mContent = nullptr;
    ScrollRect* mScroll = nullptr;
    PageView* mPages = nullptr;
    std::vector<int> mReports;
};

TEST_F(PageViewTest, PagesSitAtTheirLeftEdgesOverTheScrollRange) {
    ASSERT_EQ(mPages->posList.size(), 4u);
    const float want[] = {0, 1.0f / 3, 2.0f / 3, 1};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(mPages->posList[static_cast<std::size_t>(i)], want[i]);
}

TEST_F(PageViewTest, ASwipeGoesToTheNextPageInItsDirection) {
    mPages->pageTo(1);
    EXPECT_EQ(mReports, std::vector<int>{1});  // the first change is always reported
    struct Case {
        float dx;      // pointer movement from page 1
        float release;  // normalised position let go at
        int page;
    };
    const Case cases[] = {{-150, 0.4f, 2}, {75, 0.3f, 0}, {-10, 1.0f / 3 + 10.0f / 2250, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        mPages->pageTo(1);
        mReports.clear();
        Swipe(c.dx, false);
        EXPECT_NEAR(P(), c.release, 1e-4);
        mEvents->PointerUp(At(c.dx < 0 ? c.dx - 20 : c.dx + 20, 0));
        EXPECT_EQ(mReports, std::vector<int>{c.page});
        Settle();
        EXPECT_NEAR(P(), mPages->posList[static_cast<std::size_t>(c.page)], 1e-5);
        EXPECT_TRUE(mPages->stopMove);
    }
}

TEST_F(PageViewTest, APullPastTheEndIsLeftToTheScrollView) {
    mPages->pageTo(3);
    mReports.clear();
    Swipe(-100, false);
    EXPECT_GT(P(), 1);
    mEvents->PointerUp(At(-120, 0));
    EXPECT_TRUE(mPages->isDrag);
    EXPECT_TRUE(mReports.empty());
    Ticks(60);  // the scroll view springs back
    EXPECT_NEAR(P(), 1, 1e-3);
}

TEST_F(PageViewTest, AForwardSwipeLetGoExactlyAtTheEndGoesToTheLastPage) {
    mPages->pageTo(2);
    mPages->OnBeginDrag();
    mScroll->SetHorizontalNormalizedPosition(1);
    mReports.clear();
    mPages->OnEndDrag();
    EXPECT_EQ(mReports, std::vector<int>{3});
    EXPECT_EQ(mPages->targethorizontal, 1);
}

TEST_F(PageViewTest, JumpsByScript) {
    ConsoleCapture console;
    mPages->pageTo(2);
    EXPECT_NEAR(P(), 2.0f / 3, 1e-5);
    mScroll->SetHorizontalNormalizedPosition(0.5f);
    mPages->pageTo(2);  // the same page: moved, not reported
    EXPECT_NEAR(P(), 2.0f / 3, 1e-5);
    EXPECT_EQ(mReports, std::vector<int>{2});
    for (int bad : {5, 4, -1}) {
        mPages->pageTo(bad);
        EXPECT_NEAR(P(), 2.0f / 3, 1e-5);
    }
    EXPECT_EQ(console.errors, (std::vector<std::string>{"页码不存在", "页码不存在", "页码不存在"}));
    EXPECT_EQ(mReports, std::vector<int>{2});
    mPages->SetPageIndex(0);  // reported, nothing moves
    EXPECT_EQ(mReports, (std::vector<int>{2, 0}));
    EXPECT_NEAR(P(), 2.0f / 3, 1e-5);
}

TEST_F(PageViewTest, DisabledItNeitherScrollsNorSnaps) {
    mPages->SetPageViewState(false);
    EXPECT_FALSE(mScroll->GetEnabled());
    Swipe(-300);
    Settle();
    EXPECT_EQ(P(), 0);
    EXPECT_TRUE(mReports.empty());
    mPages->SetPageViewState(true);
    Swipe(-300);
    Settle();
    EXPECT_EQ(mReports, std::vector<int>{1});
}

}  // namespace
}  // namespace gs::test
