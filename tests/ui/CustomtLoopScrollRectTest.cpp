// The looping carousel: the ring built by Init, drags through its drag view
// and the snap that completes them, wrapping cells, paging, the idle
// advance, input during a snap, and rings with fewer items than cells.
#include "ui/CustomtLoopScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/uikit/UIKitFixture.h"

namespace gs::test {
namespace {

class LoopScrollRectTest : public UIKitTest {
protected:
    // A carousel of `cells` cells 200 apart over the middle of the screen,
    // with its drag view on top of them.
    CustomtLoopScrollRect* Make(int cells) {
        RectTransform* root = Rect("Carousel", nullptr, {1000, 300});
        for (int i = 0; i < cells; ++i) {
            RectTransform* cell = Rect("c" + std::to_string(i), root, {180, 300});
            mItems.push_back(cell->gameObject()->AddComponent<UIDragItem>());
        }
        RectTransform* view = Rect("DragView", root, {1000, 300});
        view->gameObject()->AddComponent<Graphic>();
        view->gameObject()->AddComponent<UIDragView>();
        auto* ring = root->gameObject()->AddComponent<CustomtLoopScrollRect>();
        ring->m_CellWidth = 200;
        ring->SetLuaTable(
            {}, [this](const lua::LuaRef&, int centre) { mCentres.push_back(centre); },
            [this](const lua::LuaRef&, Transform* t, int item) {
                mChanges.push_back(t->gameObject()->GetName() + "=" + std::to_string(item));
            });
        return ring;
    }
    std::vector<int> Items() const {
        std::vector<int> out;
        for (UIDragItem* d : mItems) out.push_back(d->m_RealIndex);
        return out;
    }
    std::vector<float> Offsets() const {
        std::vector<float> out;
        for (UIDragItem* d : mItems) out.push_back(d->m_CenterOffsetX);
        return out;
    }
    // Drags the pointer from the middle by `dx` pixels in one move.
    void Drag(float dx) {
        mEvents->PointerDown(At(0, 0));
        mEvents->PointerMove(At(dx, 0));
        mEvents->PointerUp(At(dx, 0));
    }
    // Frames until the snap under way has ended (at most 0.2 s of them).
    int Settle(CustomtLoopScrollRect* ring) {
        int frames = 0;
        while (ring->m_IsMoving && frames < 60) {
            Ticks(1);
            ++frames;
        }
        EXPECT_LE(frames, 13);
        return frames;
    }
    // Frames of idling until the ring starts to move (up to 10 s).
    int IdleFrames(CustomtLoopScrollRect* ring) {
        int frames = 0;
        while (!ring->m_IsMoving && frames < 600) {
            Ticks(1);
            ++frames;
        }
        return frames;
    }
    static constexpr float kEps = 1e-5f;

    std::vector<UIDragItem*> mItems;
    std::vector<int> mCentres;
    std::vector<std::string> mChanges;
};

TEST_F(LoopScrollRectTest, InitCentresTheMiddleItemAndSpreadsTheCells) {
    CustomtLoopScrollRect* ring = Make(5);
    ring->Init({}, nullptr, 10);
    EXPECT_EQ(mCentres, std::vector<int>{4});
    EXPECT_EQ(Items(), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(mChanges, (std::vector<std::string>{"c0=2", "c1=3", "c2=4", "c3=5", "c4=6"}));
    EXPECT_EQ(ring->m_CurrentCenterIndex, 2);
    const float scales[] = {0.6f, 0.8f, 1.0f, 0.8f, 0.6f};
    const float angles[] = {20, 10, 0, -10, -20};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(mItems[i]->Position().x, 200.0f * static_cast<float>(i - 2), 1e-3);
        EXPECT_NEAR(mItems[i]->transform()->localScale.x, scales[i], kEps);
        EXPECT_NEAR(glm::degrees(glm::roll(mItems[i]->transform()->localRotation)), angles[i], 1e-3);
    }
    // The table and callback given to Init report once and are not kept.
    int once = 0;
    Make(5)->Init({}, [&](const lua::LuaRef&, int c) { once += c; }, 6);
    EXPECT_EQ(once, 2);
}

TEST_F(LoopScrollRectTest, AnEvenRingCentresItsLeftMiddleCell) {
    CustomtLoopScrollRect* ring = Make(4);
    ring->Init({}, nullptr, 10);
    EXPECT_EQ(ring->m_CenterIndex, 1);
    const std::vector<float> offsets = Offsets();
    const float want[] = {-0.25f, 0, 0.25f, 0.5f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(offsets[static_cast<std::size_t>(i)], want[i], kEps);
    EXPECT_FLOAT_EQ(ring->m_LeftPos, -0.375f);
    EXPECT_FLOAT_EQ(ring->m_RightPos, 0.625f);
}

TEST_F(LoopScrollRectTest, AShortDragSnapsOnToTheNextItem) {
    CustomtLoopScrollRect* ring = Make(5);
    ring->Init({}, nullptr, 10);
    mCentres.clear();
    mEvents->PointerDown(At(0, 0));
    mEvents->PointerMove(At(-30, 0));
    EXPECT_NEAR(ring->m_ChangeDelta, -0.03f, kEps);
    EXPECT_NEAR(mItems[2]->m_CenterOffsetX, -0.03f, kEps);
    mEvents->PointerUp(At(-30, 0));
    EXPECT_NEAR(ring->m_TargetOffsetX, -0.17f, kEps);
    EXPECT_TRUE(ring->m_IsMoving);
    EXPECT_EQ(ring->m_CurrentRealIndex, 5);  // the centre changes as the movement starts
    Settle(ring);  // within 1 / m_MoveSpeed = 0.2 s
    EXPECT_EQ(mCentres, std::vector<int>{5});
    EXPECT_NEAR(mItems[3]->m_CenterOffsetX, 0.0f, kEps);  // one cell further on
    EXPECT_NEAR(mItems[3]->Position().x, 0.0f, 1e-3);

    // 1.3 cells to the right: two items back.
    mCentres.clear();
    Drag(260);
    Settle(ring);
    EXPECT_EQ(mCentres, std::vector<int>{3});
}

TEST_F(LoopScrollRectTest, CellsLeavingOneEndComeInAtTheOther) {
    CustomtLoopScrollRect* ring = Make(5);
    ring->Init({}, nullptr, 7);  // items 1 to 5 in the cells
    mChanges.clear();
    ring->PageDown();
    Settle(ring);
    // Cell 0 went out at the left and came in at the right, 5 items on (wrapping at 7).
    EXPECT_EQ(mChanges, std::vector<std::string>{"c0=6"});
    EXPECT_NEAR(mItems[0]->Position().x, 400.0f, 1e-3);
    mChanges.clear();
    ring->PageDown();
    Settle(ring);
    EXPECT_EQ(mChanges, std::vector<std::string>{"c1=0"});
    // And back the other way.
    mChanges.clear();
    ring->PageUp();
    Settle(ring);
    EXPECT_EQ(mChanges, std::vector<std::string>{"c1=2"});
}

TEST_F(LoopScrollRectTest, PagingFromTheLastItemWrapsToTheFirst) {
    CustomtLoopScrollRect* ring = Make(5);
    ring->Init({}, nullptr, 6);  // centre 2
    for (int i = 0; i < 3; ++i) {
        ring->PageDown();
        Settle(ring);
    }
    EXPECT_EQ(mCentres.back(), 5);
    ring->PageDown();
    Settle(ring);
    EXPECT_EQ(mCentres.back(), 0);
    ring->PageUp();
    Settle(ring);
    EXPECT_EQ(mCentres.back(), 5);
}

TEST_F(LoopScrollRectTest, InputDuringASnapChangesNothing) {
    CustomtLoopScrollRect* ring = Make(5);
    ring->Init({}, nullptr, 10);
    ring->PageDown();
    Ticks(2);
    const float target = ring->m_TargetOffsetX;
    const auto offsets = Offsets();
    ring->PageDown();
    ring->PageUp();
    ring->OnBeginDrag({});
    ring->OnDrag({-50, 0});
    ring->OnEndDrag({});
    EXPECT_EQ(ring->m_TargetOffsetX, target);
    EXPECT_EQ(Offsets(), offsets);
    EXPECT_EQ(ring->m_CurrentRealIndex, 5);
    EXPECT_FALSE(ring->m_IsDraging);
}

TEST_F(LoopScrollRectTest, IdleRingsAdvanceAndDragsPauseTheWait) {
    CustomtLoopScrollRect* ring = Make(5);
    ring->Init({}, nullptr, 10);
    mCentres.clear();
    // 3 s of idling (to a frame), then the advance, which takes 0.2 s.
    EXPECT_NEAR(IdleFrames(ring), 180, 1);
    Settle(ring);
    EXPECT_EQ(mCentres, std::vector<int>{5});
    // The moving time did not count: the next one is 3 s of idling later.
    EXPECT_NEAR(IdleFrames(ring), 180, 1);
    Settle(ring);
    EXPECT_EQ(mCentres.size(), 2u);

    // A drag under way stops the clock.
    Ticks(60);
    mEvents->PointerDown(At(0, 0));
    mEvents->PointerMove(At(-15, 0));
    EXPECT_TRUE(ring->m_IsDraging);
    Ticks(600);
    EXPECT_EQ(mCentres.size(), 2u);
    EXPECT_FALSE(ring->m_IsMoving);
    mEvents->PointerUp(At(-15, 0));
    Settle(ring);
    EXPECT_EQ(mCentres.size(), 3u);  // the drag's own snap
    // A drag's moves reset the wait.
    Ticks(120);
    ring->OnBeginDrag({});
    ring->OnDrag({5, 0});
    ring->OnDrag({-5, 0});
    ring->OnEndDrag({});
    Settle(ring);
    EXPECT_NEAR(IdleFrames(ring), 180, 1);
}

TEST_F(LoopScrollRectTest, ADragThatMovesNothingEndsTheDragAllTheSame) {
    CustomtLoopScrollRect* ring = Make(5);
    ring->Init({}, nullptr, 10);
    mCentres.clear();
    ring->OnBeginDrag({});
    ring->OnDrag({0, 40});  // no sideways movement
    ring->OnEndDrag({});
    EXPECT_FALSE(ring->m_IsDraging);
    EXPECT_FALSE(ring->m_IsMoving);
    EXPECT_NEAR(IdleFrames(ring), 180, 1);  // the idle advance is not held up
    Settle(ring);
    EXPECT_EQ(mCentres, std::vector<int>{5});
}

TEST_F(LoopScrollRectTest, FewerItemsThanCellsAndRingsWithoutCells) {
    CustomtLoopScrollRect* ring = Make(5);
    ring->Init({}, nullptr, 3);
    EXPECT_EQ(Items(), (std::vector<int>{-1, 0, 1, 2, 3}));
    EXPECT_EQ(mCentres, std::vector<int>{1});

    EXPECT_THROW(Make(5)->Init({}, nullptr, 0), std::invalid_argument);
    mItems.clear();
    CustomtLoopScrollRect* empty = Make(0);
    empty->Init({}, nullptr, 4);
    EXPECT_FALSE(empty->m_IsInitDone);
    empty->PageDown();
    empty->OnDrag({10, 0});
    Ticks(400);
    EXPECT_FALSE(empty->m_IsMoving);
}

}  // namespace
}  // namespace gs::test
