#pragma once

#include "engine/core/platform.h"
#include "engine/media/audio/sound_data.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace mogu {

// Names one started voice; 0 names none. A slot index plus a generation, so the id of a voice
// that has ended is never mistaken for a later voice in the same slot.
using VoiceId = uint32_t;

struct VoiceStart {
    std::shared_ptr<const SoundData> sound;
    double offset = 0; // seconds into the sound
    double rate = 1;   // playback rate, detune already applied
    float gain = 1;    // the voice's own gain, before the master gain
    bool loop = false;
    int64_t atFrame = -1; // the clock frame the voice starts at; -1: the current one
};

// Sums the playing voices into the output. The audio thread calls mix(); everything else runs
// on the main thread. Both sides take one mutex, briefly: the mix holds it while summing a
// buffer, commands only while writing a few fields. The audio thread never allocates and
// never frees; a finished voice is released by the main thread when it collects the end.
class Mixer final : public AudioSource {
  public:
    static constexpr int kMaxVoices = 128;
    // The rate a voice moves at for a rate asked for: backwards play is not supported, so a
    // negative (or NaN) one holds the voice still, and a huge one is capped at the largest
    // float, as an infinite one would leave it at no position at all.
    static double movingRate(double asked) {
        return asked > 0 ? std::min(asked, double(std::numeric_limits<float>::max())) : 0.0;
    }

    explicit Mixer(int rate = kMixRate) : rate_(rate) {}

    void mix(float* out, int frames) override;

    int rate() const { return rate_; }
    void setRate(int rate);
    // The clock: frames mixed so far, which stands still while suspended.
    int64_t frame() const { return frames_.load(std::memory_order_acquire); }
    double currentTime() const { return static_cast<double>(frame()) / rate_; }

    void setSuspended(bool suspended);
    bool suspended() const;
    void setMasterGain(float gain);
    float masterGain() const;

    // Returns 0 when every slot is busy (or the sound has nothing to play).
    VoiceId start(const VoiceStart& v);
    // Ends a voice without an end notification.
    void stop(VoiceId id);
    void setGain(VoiceId id, float gain);
    void setRate(VoiceId id, double rate);
    void setLoop(VoiceId id, bool loop);
    bool playing(VoiceId id) const;
    int activeVoices() const;
    // Slots only change hands on the main thread (start, stop, takeEnded), so there it reads
    // without the lock a mix may be holding.
    bool hasFreeVoice() const { return used_ < kMaxVoices; }

    // Main thread: the voices that reached their end since the last call, in slot order.
    // Their slots are free again afterwards.
    void takeEnded(std::vector<VoiceId>& ended);

  private:
    enum class State : uint8_t { Free, Playing, Ended };
    struct Voice {
        State state = State::Free;
        uint32_t generation = 0;
        std::shared_ptr<const SoundData> sound;
        // The voice's own way through a sound decoded as it plays; made and dropped on the
        // main thread.
        std::unique_ptr<SampleCursor> cursor;
        double pos = 0; // in source frames
        double step = 1;
        float gain = 1;
        bool loop = false;
        double rate = 1;
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void mixVoice(Voice& v, float* out, int frames, float master);
    // `read(i, l, r)` gives frame i's left and right values.
    template <class Read> void mixFrames(Voice& v, Read read, float* out, int frames, float master);
    double stepFor(const Voice& v) const;

    mutable std::mutex mutex_;
    int rate_;
    std::atomic<int64_t> frames_{0};
    bool suspended_ = false;
    float master_ = 1;
    std::array<Voice, kMaxVoices> voices_;
    int used_ = 0; // slots not Free; main thread only
};

} // namespace mogu
