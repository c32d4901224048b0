#include "engine/media/assets/load_queue.h"

#include <gtest/gtest.h>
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

} // namespace
} // namespace mogu::test
