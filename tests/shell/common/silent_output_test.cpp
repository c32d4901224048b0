#include "shell/common/silent_output.h"
#include "support/frame_counter.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace mogu;
using mogu::test::FrameCounter;
using namespace std::chrono_literals;

TEST(SilentOutput, PullsInRealTimeAndStandsStillWhilePaused) {
    FrameCounter source;
    const int rate = 44100;
    const auto start = std::chrono::steady_clock::now();
    {
        SilentOutput out(&source, rate);
        std::this_thread::sleep_for(300ms);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long pulled = source.frames;
        // Never ahead of the clock by more than one chunk; on a busy machine it may lag.
        EXPECT_LE(pulled, seconds * rate + SilentOutput::kChunkFrames);
        EXPECT_GE(pulled, 0.3 * 0.3 * rate);

        out.pause(true);
        std::this_thread::sleep_for(20ms);
        const long atPause = source.frames;
        std::this_thread::sleep_for(150ms);
        EXPECT_EQ(source.frames, atPause);

        out.lock(); // held: the output cannot pull
        out.pause(false);
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(source.frames, atPause);
        out.unlock();
        std::this_thread::sleep_for(100ms);
        EXPECT_GT(source.frames, atPause);
    }
    const long afterStop = source.frames;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(source.frames, afterStop);
}

namespace {

// Its first mix takes a while, as a long one on a busy machine does.
class SlowSource : public AudioSource {
  public:
    std::atomic<bool> inside{false};
    std::atomic<int> calls{0};
    void mix(float*, int) override {
        inside = true;
        if (calls++ == 0) std::this_thread::sleep_for(100ms);
        inside = false;
    }
};

} // namespace

// The engine frees its mixer right after pausing the output, as a device pause allows.
TEST(SilentOutput, PauseWaitsForAMixUnderWayAndNoneStartsAfter) {
    SlowSource source;
    SilentOutput out(&source, 44100);
    while (!source.inside)
        std::this_thread::yield();
    out.pause(true);
    EXPECT_FALSE(source.inside);
    const int calls = source.calls;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(source.calls, calls);
}
