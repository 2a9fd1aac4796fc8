// Frame time, engine time, real time and the frame count under a stepping
// clock.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/EngineTestUtil.h"

namespace gs::test {
namespace {

class TimeTest : public EngineTest {
protected:
    FixedStepClock& Clock() { return dynamic_cast<FixedStepClock&>(W().GetClock()); }
};

TEST_F(TimeTest, FollowsTheClock) {
    Ticks(3);
    World::ResetForTests(0.25);
    // A fresh world starts from zero.
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.0f);

    W().Tick();
    EXPECT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_EQ(Time::time(), 0.25f);
    EXPECT_EQ(Time::frameCount(), 1);
    Ticks(3);
    EXPECT_EQ(Time::time(), 1.0f);
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_EQ(W().FrameCount(), 4);

    // Real time moves on between frames; the frame after is a long one.
    Clock().Advance(2.0);
    EXPECT_EQ(Time::realtimeSinceStartup(), 3.0f);
    EXPECT_EQ(Time::time(), 1.0f);
    W().Tick();
    EXPECT_EQ(Time::deltaTime(), 2.25f);
    EXPECT_EQ(Time::time(), 3.25f);

    Clock().SetStep(0.5);
    W().Tick();
    EXPECT_EQ(Time::deltaTime(), 0.5f);
    EXPECT_EQ(Time::realtimeSinceStartup(), 3.75f);
}

}  // namespace
}  // namespace gs::test
