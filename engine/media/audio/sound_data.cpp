/*
 * Supplies a one-frame placeholder sound and converts held float samples between rates by blending
 * neighbouring frames.
 */
#include "engine/media/audio/sound_data.h"

#include <cmath>

namespace mogu {

SoundData silentSound() {
    SoundData s;
    s.samples.assign(1, 0.0f);
    return s;
}

SoundData resampled(SoundData sound, int rate) {
    if (sound.rate == rate || sound.rate <= 0 || rate <= 0) return sound;
    const std::size_t inFrames = sound.frames();
    const int ch = sound.channels;
    SoundData out;
    out.channels = ch;
    out.rate = rate;
    // Input frames per output frame: 22050 to 44100 gives 0.5, so 100 frames become 200, and
    // output frame 3 reads position 1.5, halfway between frames 1 and 2.
    const double step = static_cast<double>(sound.rate) / rate;
    const auto outFrames =
        static_cast<std::size_t>(std::llround(static_cast<double>(inFrames) / step));
    out.samples.resize(outFrames * static_cast<std::size_t>(ch));
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        const auto a = static_cast<std::size_t>(pos);
        // The last input frame has no successor and is blended with itself, which keeps the read
        // inside the samples.
        const std::size_t b = a + 1 < inFrames ? a + 1 : inFrames - 1;
        const auto frac = static_cast<float>(pos - static_cast<double>(a));
        for (int c = 0; c < ch; ++c) {
            const float sa = sound.samples[a * ch + c];
            const float sb = sound.samples[b * ch + c];
            out.samples[i * ch + c] = sa + (sb - sa) * frac;
        }
    }
    return out;
}

} // namespace mogu
