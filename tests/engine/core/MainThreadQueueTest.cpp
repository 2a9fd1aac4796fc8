// Work posted from other threads runs on the main thread in the next frame,
// in the order each thread posted it.
#include <gtest/gtest.h>

#include <thread>

#include "engine/assets/TextRequest.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/EngineTestUtil.h"

namespace gs::test {
namespace {

class MainThreadQueueTest : public EngineTest {};

TEST_F(MainThreadQueueTest, PostsFromSeveralThreadsRunOnTheNextTickInOrderPerThread) {
    constexpr int kThreads = 4;
    constexpr int kPosts = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    const auto mainId = std::this_thread::get_id();
    bool offMain = false;
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kPosts; ++i)
                    MainThreadQueue::Main().Post([&, t, i] {
                        offMain |= std::this_thread::get_id() != mainId;
                        seen[static_cast<std::size_t>(t)].push_back(i);
                    });
            });
    }
    for (const auto& s : seen) EXPECT_TRUE(s.empty());
    W().Tick();
    EXPECT_FALSE(offMain);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kPosts));
        EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
    }
    EXPECT_TRUE(MainThreadQueue::Main().Empty());
}

TEST_F(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    std::vector<long long> frames;
    std::shared_ptr<TextRequest> req;
    MainThreadQueue::Main().Post([&] {
        frames.push_back(W().FrameCount());
        MainThreadQueue::Main().Post([&] { frames.push_back(W().FrameCount()); });
        req = TextRequest::Get("/nonexistent");
    });
    W().Tick();
    EXPECT_EQ(frames, (std::vector<long long>{1}));
    // A request made by posted work takes its first step in the next frame.
    ASSERT_TRUE(req);
    EXPECT_FALSE(req->IsDone());
    W().Tick();
    EXPECT_EQ(frames, (std::vector<long long>{1, 2}));
    EXPECT_TRUE(req->IsDone());
}

}  // namespace
}  // namespace gs::test
