#include "shell/sdl/sdl_audio.h"
#include "support/frame_counter.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace mogu;
using mogu::test::FrameCounter;
using namespace std::chrono_literals;

namespace {

// Whether the source is pulled again within a while.
bool pulledWithin(const FrameCounter& source, std::chrono::milliseconds wait) {
    const long before = source.frames;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (source.frames != before) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

} // namespace

// An unplugged device stops pulling; the sound clock must not stop with it.
TEST(SdlAudio, ARemovedDeviceGivesWayToTheSilentOutput) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    struct Case {
        const char* name;
        bool ours;   // the removed device is the one that pulls, else another one
        bool paused; // the output was paused before the removal
    };
    for (Case c : {Case{"another device", false, false}, Case{"ours", true, false},
                   Case{"ours while paused", true, true}}) {
        FrameCounter source;
        SdlAudio audio;
        audio.open(&source);
        const SDL_AudioDeviceID device = audio.device();
        ASSERT_NE(device, 0u) << c.name;
        ASSERT_TRUE(pulledWithin(source, 2s)) << c.name;
        if (c.paused) audio.pause(true);
        SDL_PauseAudioDevice(device, 1); // behind its back, as a device that is gone
        audio.deviceRemoved(c.ours ? device : device + 1);
        EXPECT_EQ(audio.device(), c.ours ? 0u : device) << c.name;
        if (c.paused) {
            EXPECT_FALSE(pulledWithin(source, 100ms)) << c.name;
            audio.pause(false);
        }
        EXPECT_EQ(pulledWithin(source, c.ours ? 2000ms : 100ms), c.ours) << c.name;
    }
}
