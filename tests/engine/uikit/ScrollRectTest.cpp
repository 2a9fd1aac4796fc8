// Scroll views: dragging the content (from cells that do not take drags),
// the three movement types, inertia, the wheel, normalised positions, the
// once-a-frame change notification and the moving hook of derived views.
#include "engine/uikit/ScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/uikit/UIKitFixture.h"

namespace gs::test {
namespace {

using Movement = ScrollRect::MovementType;

// A 300x500 view in the middle of the screen scrolling a 300x2000 column
// whose top is at the view's top; one cell at the top takes clicks only.
class ScrollRectTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        mView = Rect("View", nullptr, {300, 500});
        mView->gameObject()->AddComponent<Graphic>();
        mContent = Rect("Content", mView, {300, 2000}, {0.5f, 1.0f});
        mCell = Rect("Cell", mContent, {300, 100}, {0.5f, 1.0f});
        mCell->anchoredPosition.y = -200;  // under the pointer's start in the middle
        mCell->gameObject()->AddComponent<Graphic>();
        mCell->gameObject()->AddComponent<Button>();
        mScroll = MakeScroll<ScrollRect>();
    }
    template <class T>
    T* MakeScroll() {
        auto* s = mView->gameObject()->AddComponent<T>();
        s->SetContent(mContent);
        s->horizontal = false;
        s->onValueChanged().AddListener([this](glm::vec2 p) { mChanges.push_back(p); });
        return s;
    }
    // Presses at (0, 0) from the middle, moves past the drag threshold and
    // then `dy` further, one frame per step of `step` pixels.
    void Drag(float dy, float step, bool release = true) {
        mEvents->PointerDown(At(0, 0));
        float y = dy > 0 ? 20.0f : -20.0f;
        mEvents->PointerMove(At(0, y));
        float done = 0.0f;
        while (std::abs(done) < std::abs(dy)) {
            done += dy > 0 ? std::min(step, dy - done) : std::max(-step, dy - done);
            mEvents->PointerMove(At(0, y + done));
            Ticks(1);
        }
        if (release) mEvents->PointerUp(At(0, y + done));
    }
    float Y() const { return mContent->anchoredPosition.y; }

    RectTransform* mView = nullptr;
    RectTransform* mContent = nullptr;
    RectTransform* mCell = nullptr;
    ScrollRect* mScroll = nullptr;
    std::vector<glm::vec2> mChanges;
};

TEST_F(ScrollRectTest, ADragOverACellMovesTheContentWithThePointer) {
    mScroll->inertia = false;
    Drag(100, 100);
    EXPECT_FLOAT_EQ(Y(), 100);
    // Once the drag began the press is no click.
    EXPECT_FALSE(mCell->gameObject()->GetComponent<Button>()->IsPressed());
    Drag(-30, 30);
    EXPECT_FLOAT_EQ(Y(), 70);

    // A cell that takes drags itself keeps them.
    mContent->anchoredPosition.y = 0;
    int drags = 0;
    EventTrigger::Get(mCell->gameObject())->AddEntry(EventTriggerType::Drag, [&](PointerEventData&) { ++drags; });
    Drag(100, 100);
    EXPECT_FLOAT_EQ(Y(), 0);
    EXPECT_GT(drags, 0);
}

TEST_F(ScrollRectTest, PullingPastTheTopDependsOnTheMovementType) {
    struct Case {
        Movement type;
        float held;     // while the pointer is down, 100 px past the top
        float settled;  // a second after release (to a twentieth of a unit)
    };
    // The elastic pull shows 1 - 1/(100 * 0.55 / 500 + 1) of the view.
    const float rubber = -(1.0f - 1.0f / (100.0f * 0.55f / 500.0f + 1.0f)) * 500.0f;
    const Case cases[] = {{Movement::Elastic, rubber, 0}, {Movement::Clamped, 0, 0}, {Movement::Unrestricted, -100, -100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        mContent->anchoredPosition = {0, 0};
        mScroll->movementType = c.type;
        mScroll->inertia = false;
        Drag(-100, 100, false);
        EXPECT_NEAR(Y(), c.held, 0.01);
        mEvents->PointerUp(At(0, -120));
        Ticks(60);
        EXPECT_NEAR(Y(), c.settled, 0.05);
    }
}

TEST_F(ScrollRectTest, InertiaCarriesTheDragOnAndSlowsItDown) {
    mContent->anchoredPosition = {0, 500};
    Drag(200, 40);  // 40 px a frame: 2400 px a second
    float released = Y();
    EXPECT_GT(mScroll->velocity().y, 1000);
    Ticks(1);
    float first = Y() - released;
    Ticks(1);
    float second = Y() - released - first;
    EXPECT_GT(first, 20);
    EXPECT_LT(second, first);
    mScroll->StopMovement();
    float stopped = Y();
    Ticks(5);
    EXPECT_FLOAT_EQ(Y(), stopped);

    mScroll->inertia = false;
    Drag(200, 40);
    stopped = Y();
    Ticks(5);
    EXPECT_FLOAT_EQ(Y(), stopped);
}

TEST_F(ScrollRectTest, TheWheelScrollsBySensitivity) {
    mContent->anchoredPosition = {0, 500};
    mScroll->scrollSensitivity = 10;
    mEvents->Scroll(At(0, 0), {0, -3});  // towards the user: later rows
    EXPECT_FLOAT_EQ(Y(), 530);
    mEvents->Scroll(At(0, 0), {2, 0});  // sideways turns scroll a vertical view too
    EXPECT_FLOAT_EQ(Y(), 550);
}

TEST_F(ScrollRectTest, NormalisedPositionsRunFromTheLowEndToTheHighEnd) {
    // Vertical: 1 with the top showing, 0 with the bottom.
    EXPECT_FLOAT_EQ(mScroll->verticalNormalizedPosition(), 1);
    mContent->anchoredPosition.y = 1500;
    EXPECT_FLOAT_EQ(mScroll->verticalNormalizedPosition(), 0);
    mScroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Y(), 750);
    mScroll->SetVerticalNormalizedPosition(1.2f);  // past the end
    EXPECT_FLOAT_EQ(Y(), -300);
    EXPECT_FLOAT_EQ(mScroll->verticalNormalizedPosition(), 1.2f);

    // Horizontal: a row 1200 wide starting at the view's left edge.
    mScroll->horizontal = true;
    mContent->anchorMin = mContent->anchorMax = mContent->pivot = {0, 1};
    mContent->sizeDelta = {1200, 500};
    mContent->anchoredPosition = {0, 0};
    EXPECT_FLOAT_EQ(mScroll->horizontalNormalizedPosition(), 0);
    mScroll->SetHorizontalNormalizedPosition(1.0f / 3.0f);
    EXPECT_NEAR(mContent->anchoredPosition.x, -300, 1e-3);
    mScroll->SetNormalizedPosition({1, 0});
    EXPECT_NEAR(mContent->anchoredPosition.x, -900, 1e-3);
    EXPECT_EQ(mScroll->normalizedPosition(), glm::vec2(1, 0));

    // A content no larger than the view sits at 0.
    mContent->sizeDelta = {200, 300};
    mContent->anchoredPosition = {0, 0};
    EXPECT_EQ(mScroll->normalizedPosition(), glm::vec2(0, 0));
}

TEST_F(ScrollRectTest, ChangesAreReportedOnceAFrameWhoeverMovedTheContent) {
    mScroll->inertia = false;
    Ticks(2);
    EXPECT_TRUE(mChanges.empty());
    mContent->anchoredPosition.y = 100;
    mContent->anchoredPosition.y = 750;
    Ticks(1);
    ASSERT_EQ(mChanges.size(), 1u);
    EXPECT_FLOAT_EQ(mChanges[0].y, 0.5f);
    Ticks(3);
    EXPECT_EQ(mChanges.size(), 1u);
    Drag(60, 20);  // three frames of drag
    EXPECT_EQ(mChanges.size(), 4u);

    // Moves made while the view is disabled are its new starting point.
    mChanges.clear();
    mScroll->SetEnabled(false);
    mContent->anchoredPosition.y = 0;
    mScroll->SetEnabled(true);
    Ticks(2);
    EXPECT_TRUE(mChanges.empty());

    // A new event drops the old one's listeners.
    int heard = 0;
    mScroll->SetOnValueChanged(std::make_shared<ScrollRect::ScrollRectEvent>());
    mScroll->onValueChanged().AddListener([&](glm::vec2) { ++heard; });
    mContent->anchoredPosition.y = 10;
    Ticks(1);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(mChanges.empty());
}

// A view that keeps its content on whole units along the axis it scrolls.
class WholeUnitScrollRect : public ScrollRect {
protected:
    void SetContentAnchoredPosition(glm::vec2 p) override {
        ++moves;
        ScrollRect::SetContentAnchoredPosition({p.x, std::ceil(p.y)});
    }

public:
    int moves = 0;
};

TEST_F(ScrollRectTest, ADerivedViewSeesEveryMoveOfTheContent) {
    World::Main().DestroyImmediate(mScroll);
    auto* whole = MakeScroll<WholeUnitScrollRect>();
    whole->inertia = false;
    mContent->anchoredPosition.y = 500;
    mEvents->Scroll(At(0, 0), {0, -0.25f});
    EXPECT_FLOAT_EQ(Y(), 501);
    Drag(100, 50);  // the drag's start, then two steps
    EXPECT_EQ(whole->moves, 4);
    mContent->anchoredPosition.y = -40.5f;  // elastic spring back goes through the hook too
    Ticks(30);
    EXPECT_GT(whole->moves, 5);
    EXPECT_FLOAT_EQ(Y(), 0);
}

}  // namespace
}  // namespace gs::test
