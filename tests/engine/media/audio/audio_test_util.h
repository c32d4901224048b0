#pragma once

#include "engine/media/audio/mixer.h"

#include <cmath>
#include <memory>
#include <vector>

namespace mogu::test {

// A mono sound whose sample k is (k + 1) / frames: any output sample names the frame it
// came from, and no frame is silent.
inline std::shared_ptr<const SoundData> rampSound(int frames) {
    auto s = std::make_shared<SoundData>();
    s->samples.resize(static_cast<size_t>(frames));
    for (int k = 0; k < frames; ++k)
        s->samples[k] = static_cast<float>(k + 1) / frames;
    return s;
}

// Pulls `frames` stereo frames as the audio device would.
inline std::vector<float> pull(Mixer& mixer, int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames), -99.0f);
    mixer.mix(out.data(), frames);
    return out;
}

// The frame of a ramp sound that produced an output sample at gain 1.
inline long rampFrame(float sample, int frames) {
    return std::lround(sample * frames) - 1;
}

} // namespace mogu::test
