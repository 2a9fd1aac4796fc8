// The recycling list: the pool size it asks for, the first fill, recycling a
// row once it has wholly left and bringing it back as soon as it re-enters,
// the empty and the short list, refills, and the jump to an item.
#include "ui/UIWrapContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/assets/SceneDocument.h"
#include "engine/uikit/UIKitFixture.h"

namespace gs::test {
namespace {

struct Show {
    std::string cell;
    int index, realIndex;
    friend bool operator==(const Show&, const Show&) = default;
};

// A list `viewHeight` high with `cells` cells under its content; every fill
// is written to mShows.
class UIWrapContentTest : public UIKitTest {
protected:
    UIWrapContent* Make(float viewHeight, float itemHeight, int columns, int cells) {
        mView = Rect("List", nullptr, {300, viewHeight});
        mContent = Rect("Content", mView, {300, 0}, {0.5f, 1.0f});
        for (int i = 0; i < cells; ++i) Rect("c" + std::to_string(i), mContent, {100, itemHeight}, {0.5f, 1.0f});
        mScroll = mView->gameObject()->AddComponent<ScrollRect>();
        mScroll->SetContent(mContent);
        mScroll->horizontal = false;
        mScroll->movementType = ScrollRect::MovementType::Unrestricted;
        mScroll->inertia = false;
        auto* w = mView->gameObject()->AddComponent<UIWrapContent>();
        w->m_ItemHeigh = itemHeight;
        w->m_ItemWidth = 100;
        w->m_OneRowCount = columns;
        w->SetLuaTable({}, [this](const lua::LuaRef&, Transform* t, int index, int realIndex) {
            mShows.push_back({t->gameObject()->GetName(), index, realIndex});
        });
        return w;
    }
    RectTransform& Cell(const std::string& name) const {
        return static_cast<RectTransform&>(*mContent->Find(name));
    }
    bool Active(const std::string& name) const { return Cell(name).gameObject()->activeSelf(); }
    // Scrolls to `y` and lets the frame's notification run.
    void ScrollTo(float y) {
        mContent->anchoredPosition.y = y;
        Ticks(1);
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (int i = 0; i < mContent->childCount(); ++i) out.push_back(mContent->GetChild(i)->gameObject()->GetName());
        return out;
    }
    std::vector<Show> TakeShows() { return std::exchange(mShows, {}); }

    RectTransform* mView = nullptr;
    RectTransform* mContent = nullptr;
    ScrollRect* mScroll = nullptr;
    std::vector<Show> mShows;
};

TEST_F(UIWrapContentTest, AsksForTheRowsThatFitPlusOne) {
    struct Case {
        float view, item;
        int columns, cells;
    };
    const Case cases[] = {{500, 120, 1, 6}, {500, 120, 3, 18}, {480, 120, 1, 5}, {100, 120, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view << "/" << c.item << " x" << c.columns);
        EXPECT_EQ(Make(c.view, c.item, c.columns, 0)->GetNeedCeilCount(), c.cells);
        World::Main().DestroyImmediate(mView->gameObject());
    }
}

TEST_F(UIWrapContentTest, FirstFillPlacesThePoolInColumnsAndRows) {
    UIWrapContent* w = Make(200, 100, 3, 9);
    w->SetMaxCount(10);
    EXPECT_EQ(w->m_ShowItemCount, 6);
    EXPECT_EQ(w->m_ItemCount, 9);
    EXPECT_EQ(w->m_MaxRow, 4);
    EXPECT_FLOAT_EQ(mContent->rect().w, 400);
    EXPECT_EQ(Cell("c0").anchoredPosition, glm::vec2(-100, 0));
    EXPECT_EQ(Cell("c5").anchoredPosition, glm::vec2(100, -100));
    EXPECT_EQ(Cell("c7").anchoredPosition, glm::vec2(0, -200));
    auto shows = TakeShows();
    ASSERT_EQ(shows.size(), 9u);
    EXPECT_EQ(shows[4], (Show{"c4", 4, 4}));
}

TEST_F(UIWrapContentTest, ARowRecyclesOnlyOnceItHasWhollyLeft) {
    UIWrapContent* w = Make(200, 100, 3, 9);
    w->SetMaxCount(10);
    TakeShows();
    ScrollTo(100);  // exactly one row: still in
    EXPECT_TRUE(TakeShows().empty());
    EXPECT_EQ(w->m_CurrentRaw, 0);

    ScrollTo(100.01f);
    // Row 0's three cells go to row 3: item 9 is shown, 10 and 11 do not exist.
    EXPECT_EQ(w->m_CurrentRaw, 1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"c3", "c4", "c5", "c6", "c7", "c8", "c0", "c1", "c2"}));
    EXPECT_EQ(TakeShows(), (std::vector<Show>{{"c0", 8, 9}}));
    EXPECT_TRUE(Active("c0"));
    EXPECT_FALSE(Active("c1"));
    EXPECT_FALSE(Active("c2"));
    EXPECT_EQ(Cell("c0").anchoredPosition, glm::vec2(-100, -300));
    EXPECT_EQ(Cell("c2").anchoredPosition, glm::vec2(100, -300));

    // Back: the row comes in again as soon as any of it shows.
    ScrollTo(99.99f);
    EXPECT_EQ(w->m_CurrentRaw, 0);
    EXPECT_EQ(TakeShows(), (std::vector<Show>{{"c2", 0, 0}, {"c1", 0, 1}, {"c0", 0, 2}}));
    EXPECT_TRUE(Active("c1") && Active("c2"));
    EXPECT_EQ(Cell("c2").anchoredPosition, glm::vec2(-100, 0));
    EXPECT_EQ(Cell("c0").anchoredPosition, glm::vec2(100, 0));
    ScrollTo(-50);  // before the start: stays at row 0
    EXPECT_EQ(w->m_CurrentRaw, 0);
    EXPECT_TRUE(TakeShows().empty());
}

TEST_F(UIWrapContentTest, OneRowMovesPerNotificationAndTheRestIsCaughtUp) {
    UIWrapContent* w = Make(200, 100, 1, 3);
    w->SetMaxCount(100);
    TakeShows();
    mScroll->movementType = ScrollRect::MovementType::Unrestricted;
    ScrollTo(350);  // three rows out at once
    EXPECT_EQ(w->m_CurrentRaw, 1);
    ScrollTo(351);
    ScrollTo(352);
    EXPECT_EQ(w->m_CurrentRaw, 3);
    EXPECT_EQ(TakeShows(), (std::vector<Show>{{"c0", 2, 3}, {"c1", 2, 4}, {"c2", 2, 5}}));
    // Back at rest (a notification per frame that moves), the first rows
    // are filled again, each at index 0.
    for (float y : {1.0f, 0.5f, 0.0f}) ScrollTo(y);
    EXPECT_EQ(w->m_CurrentRaw, 0);
    EXPECT_EQ(TakeShows(), (std::vector<Show>{{"c2", 0, 2}, {"c1", 0, 1}, {"c0", 0, 0}}));
    EXPECT_EQ(Order(), (std::vector<std::string>{"c0", "c1", "c2"}));
}

TEST_F(UIWrapContentTest, PastTheLastRowTheCountStopsAtTheRows) {
    UIWrapContent* w = Make(200, 100, 1, 3);
    w->SetMaxCount(4);  // rows 0 to 3; the pool holds 0 to 2
    TakeShows();
    for (float y : {101.0f, 201.0f, 301.0f, 401.0f, 501.0f}) ScrollTo(y);
    // Rows beyond the last are hidden cells, and the count stops at the rows.
    EXPECT_EQ(w->m_CurrentRaw, 3);
    EXPECT_EQ(TakeShows(), (std::vector<Show>{{"c0", 2, 3}}));
    EXPECT_FALSE(Active("c1"));
    EXPECT_FALSE(Active("c2"));
}

TEST_F(UIWrapContentTest, EmptyAndShortListsNeverRecycle) {
    UIWrapContent* w = Make(200, 100, 3, 9);
    w->SetMaxCount(0);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(Active("c" + std::to_string(i)));
    EXPECT_FLOAT_EQ(mContent->rect().w, 0);
    EXPECT_TRUE(TakeShows().empty());

    w->SetMaxCount(5);  // fits the viewport's rows: nothing ever moves
    EXPECT_TRUE(Active("c4"));
    EXPECT_FALSE(Active("c5"));
    TakeShows();
    ScrollTo(500);
    ScrollTo(0);
    EXPECT_TRUE(TakeShows().empty());
    EXPECT_EQ(Order().front(), "c0");
}

TEST_F(UIWrapContentTest, LaterCountsRefillWithoutMeasuringAgain) {
    UIWrapContent* w = Make(200, 100, 1, 3);
    w->SetMaxCount(50);
    ScrollTo(150);
    mView->sizeDelta.y = 1000;  // the pool stays what the first count made it
    w->SetMaxCount(20);
    EXPECT_EQ(w->m_ItemCount, 3);
    EXPECT_EQ(w->m_CurrentRaw, 0);
    EXPECT_EQ(mContent->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(mContent->rect().w, 2000);
    // The move back to rest was made with the view disabled: no notification
    // follows it.
    TakeShows();
    Ticks(2);
    EXPECT_TRUE(TakeShows().empty());

    // A new callback serves the later fills only.
    std::vector<int> later;
    w->SetLuaTable({}, [&](const lua::LuaRef&, Transform*, int, int realIndex) { later.push_back(realIndex); });
    w->ResetPosition();
    EXPECT_EQ(later, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(TakeShows().empty());
}

TEST_F(UIWrapContentTest, JumpingToAnItemNearTheEnd) {
    UIWrapContent* w = Make(500, 100, 1, 6);
    w->SetMaxCount(20);
    TakeShows();
    w->ResetPosition(17);
    EXPECT_EQ(mContent->anchoredPosition.y, 1700);
    EXPECT_FLOAT_EQ(mContent->rect().w, 2000);
    EXPECT_EQ(w->m_CurrentRaw, 17);
    // Items 17 to 19 are filled; the cells for 20 to 22 are not, and keep
    // the activity their place in the pool gives them.
    EXPECT_EQ(TakeShows(), (std::vector<Show>{{"c0", 0, 17}, {"c1", 1, 18}, {"c2", 2, 19}}));
    EXPECT_TRUE(Active("c5"));
    EXPECT_EQ(Cell("c4").anchoredPosition, glm::vec2(0, -2100));
    // Scrolling on from there works as if the list had been scrolled there.
    ScrollTo(1599.99f);
    EXPECT_EQ(w->m_CurrentRaw, 16);
    EXPECT_EQ(TakeShows(), (std::vector<Show>{{"c5", 0, 16}}));
}

TEST_F(UIWrapContentTest, BadCountsAndSettingsAreRefused) {
    UIWrapContent* w = Make(200, 100, 1, 3);
    EXPECT_THROW(w->SetMaxCount(-1), std::invalid_argument);
    w->SetMaxCount(10);
    EXPECT_THROW(w->ResetPosition(-1), std::invalid_argument);
    ComponentRegistry::Register<UIWrapContent>();
    for (const char* fields : {R"({"m_OneRowCount": 0})", R"({"m_ItemHeigh": 0})"}) {
        auto doc = nlohmann::json::parse(R"({"name": "L", "rect": true, "components": [{"type": "UIWrapContent"}]})");
        doc["components"][0]["fields"] = nlohmann::json::parse(fields);
        EXPECT_THROW(SceneDocument::InstantiateTemplate(doc), SceneDocumentError) << fields;
    }
}

}  // namespace
}  // namespace gs::test
