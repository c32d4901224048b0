/*
 * Starts playbacks on the one audio context and decodes the built-in sound during construction.
 */
#include "engine/media/audio/audio_state.h"

#include "engine/core/platform.h"
#include "engine/media/audio/burp.h"

#include <cstdio>

namespace mogu {

AudioState::AudioState(Platform* platform) : ctx_(platform) {
    // Small enough to decode on the spot, so the built-in sound is ready from the start.
    burpSnd_ = loadBurp(burpMp3(), [platform](std::string_view line) {
        if (platform)
            platform->writeStderr(line);
        else
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
}

Playback AudioState::play(std::shared_ptr<const SoundData> sound, const PlayOptions& options) {
    Playback p(ctx_, options);
    p.setSound(std::move(sound));
    return p;
}

Playback AudioState::play(const DeferredSound& sound, const PlayOptions& options) {
    Playback p(ctx_, options);
    // The callback keeps its own copy of the handle, and the sound set through that copy serves
    // the returned handle too. An empty function leaves the playback without a sound.
    if (sound)
        sound([p](std::shared_ptr<const SoundData> data) mutable { p.setSound(std::move(data)); });
    return p;
}

Playback AudioState::burp(const PlayOptions& options) {
    return play(burpSnd_, options);
}

double AudioState::volume(double value) {
    ctx_.setMasterGain(static_cast<float>(value));
    // Gives back the gain as stored, a float, so 0.1 returns as about 0.1000000015.
    return ctx_.masterGain();
}

} // namespace mogu
