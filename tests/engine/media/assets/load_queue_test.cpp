#include "engine/media/assets/load_queue.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace mogu::test {
namespace {

using namespace std::chrono_literals;

// Without loader threads nothing runs until the main thread pumps, and one pump runs only a
// slice of the queued work, so a frame never carries the whole load.
TEST(LoadQueueWithoutThreads, PumpRunsASliceAndDeliversWhatItRan) {
    LoadQueue queue(0);
    std::vector<std::string> ran;
    std::vector<std::string> delivered;
    for (std::string name : {"a", "b", "c"}) {
        queue.post([&, name]() -> LoadQueue::Delivery {
            ran.push_back(name);
            // Each piece alone outlasts a slice.
            std::this_thread::sleep_for(
                std::chrono::duration<double, std::milli>(LoadQueue::kSliceMs + 2));
            return [&, name] { delivered.push_back(name); };
        });
    }
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(queue.busy());

    queue.pump();
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    EXPECT_EQ(delivered, (std::vector<std::string>{"a"}));
    queue.pump();
    EXPECT_EQ(delivered, (std::vector<std::string>{"a", "b"}));

    // Work posted by a delivery (a load that starts another) waits for a later pump.
    queue.post([&]() -> LoadQueue::Delivery { throw std::bad_alloc(); },
               [&] { delivered.push_back("fallback"); });
    queue.waitIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    queue.pump();
    EXPECT_EQ(delivered, (std::vector<std::string>{"a", "b", "c", "fallback"}));
    EXPECT_FALSE(queue.busy());
}

// Work that holds its results for delivery runs only as far ahead of the pumps as the limit
// allows: a loader waits until a pump lets earlier results go. Waiting for the queue to go
// idle lets everything run, and the queue can go while a loader waits.
TEST(LoadQueueWithThreads, HeldResultsWaitForPumpsToLetEarlierOnesGo) {
    LoadQueue queue(2, 100);
    std::atomic<int> ran{0};
    int delivered = 0;
    for (int i = 0; i < 4; ++i)
        queue.post([&]() -> LoadQueue::Delivery {
            LoadQueue::Hold held = queue.hold(60);
            ++ran;
            return [&delivered, held] { ++delivered; };
        });
    auto settles = [&](int count) {
        for (int i = 0; i < 200 && ran < count; ++i)
            std::this_thread::sleep_for(5ms);
        // Long enough for a loader that should wait to have run, were it not waiting.
        std::this_thread::sleep_for(50ms);
        return ran.load();
    };
    EXPECT_EQ(settles(1), 1);
    EXPECT_EQ(queue.heldBytes(), 60u);
    queue.pump();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(settles(2), 2);
    EXPECT_EQ(queue.heldBytes(), 60u);

    queue.waitIdle();
    EXPECT_EQ(ran, 4);
    queue.pump();
    EXPECT_EQ(delivered, 4);
    EXPECT_EQ(queue.heldBytes(), 0u);

    // One loader waits on a hold nothing will let go when the queue goes.
    auto stopping = std::make_unique<LoadQueue>(1, 100);
    std::atomic<int> started{0};
    for (int i = 0; i < 2; ++i)
        stopping->post([&, q = stopping.get()]() -> LoadQueue::Delivery {
            LoadQueue::Hold held = q->hold(60);
            ++started;
            return [held] {};
        });
    for (int i = 0; i < 200 && started < 1; ++i)
        std::this_thread::sleep_for(5ms);
    stopping.reset();
    EXPECT_GE(started, 1);
}

} // namespace
} // namespace mogu::test
