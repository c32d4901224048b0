#pragma once

#include <cstddef>
#include <vector>

namespace mogu {

// The rate the mixer runs at; decoded sounds are brought to it once, at decode time.
inline constexpr int kMixRate = 44100;

// One decoded sound: interleaved float samples in -1..1.
struct SoundData {
    std::vector<float> samples;
    int channels = 1;
    int rate = kMixRate;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double duration() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

// One mono frame of silence at the mix rate: what a sound is before its data is known.
SoundData silentSound();

// The same sound at another sample rate, by linear interpolation.
SoundData resampled(const SoundData& sound, int rate);

} // namespace mogu
