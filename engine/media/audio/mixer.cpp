/*
 * Mixes a fixed set of voice slots into interleaved stereo floats. Starting a voice fills a free
 * slot and gives an id; each mixed block advances the playing voices and marks those that run out
 * as ended, and takeEnded later reports these and frees their slots. One mutex guards the slots
 * between the mixing side and the controlling side, and a frame counter that stands still during
 * suspension serves as the clock.
 */
#include "engine/media/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace mogu {
namespace {

constexpr uint32_t kSlotBits = 8;
static_assert(Mixer::kMaxVoices <= (1 << kSlotBits));

VoiceId makeId(int slot, uint32_t generation) {
    // The slot sits in the low 8 bits with the generation above it: slot 3 in generation 2 gives 2
    // * 256 + 3 = 515.
    return (generation << kSlotBits) | static_cast<uint32_t>(slot);
}

float sampleValue(float s) {
    return s;
}
// Full scale is 32768, as the decoder writes it.
float sampleValue(int16_t s) {
    return static_cast<float>(s) * (1.0f / 32768);
}

} // namespace

void Mixer::setRate(int rate) {
    std::lock_guard lock(mutex_);
    if (rate <= 0) return;
    rate_ = rate;
    // Positions count frames of the sound, so only the steps depend on the output rate. Free slots
    // are skipped because they hold no sound for stepFor to read.
    for (Voice& v : voices_)
        if (v.state != State::Free) v.step = stepFor(v);
}

// Sound frames to advance per output frame: at a moving rate of 1, a 22050 Hz sound on a 44100 Hz
// output steps by 0.5. Callers hold the mutex.
double Mixer::stepFor(const Voice& v) const {
    return movingRate(v.rate) * static_cast<double>(v.sound->rate) / rate_;
}

void Mixer::setSuspended(bool suspended) {
    std::lock_guard lock(mutex_);
    suspended_ = suspended;
}

bool Mixer::suspended() const {
    std::lock_guard lock(mutex_);
    return suspended_;
}

void Mixer::setMasterGain(float gain) {
    std::lock_guard lock(mutex_);
    master_ = gain;
}

float Mixer::masterGain() const {
    std::lock_guard lock(mutex_);
    return master_;
}

// The generation has to match as well as the slot, so an id kept after its slot was reused finds
// nothing. Callers hold the mutex, and must not use the pointer after releasing it.
Mixer::Voice* Mixer::find(VoiceId id) {
    if (id == 0) return nullptr;
    Voice& v = voices_[id & ((1u << kSlotBits) - 1)];
    return v.state != State::Free && makeId(0, v.generation) == (id & ~((1u << kSlotBits) - 1))
               ? &v
               : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    return const_cast<Mixer*>(this)->find(id);
}

VoiceId Mixer::start(const VoiceStart& s) {
    // This early look for a free slot only saves making a cursor in vain; the search under the
    // lock below decides.
    if (!s.sound || s.sound->frames() == 0 || !hasFreeVoice()) return 0;
    // Made here, outside the audio thread; left unused (and freed here) when no slot is free.
    std::unique_ptr<SampleCursor> cursor;
    if (s.sound->source) {
        try {
            cursor = s.sound->source->cursor();
        } catch (const std::exception&) {
            return 0;
        }
    }
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[i];
        if (v.state != State::Free) continue;
        // The generation has 24 bits and skips 0 when it wraps, so even slot 0 never yields the id
        // 0, which means no voice.
        v.generation = (v.generation + 1) & ((1u << (32 - kSlotBits)) - 1);
        if (v.generation == 0) v.generation = 1;
        v.sound = s.sound;
        v.cursor = std::move(cursor);
        v.rate = s.rate;
        // Needs the sound and rate set just above.
        v.step = stepFor(v);
        v.gain = s.gain;
        v.loop = s.loop;
        v.pos = std::max(0.0, s.offset) * s.sound->rate;
        // Frames the clock has moved on since the caller read it are skipped, so the voice
        // sits exactly where the caller's position arithmetic expects it.
        const int64_t now = frames_.load(std::memory_order_relaxed);
        // The clock counts output frames and the position sound frames, hence the step: 480 frames
        // late at a step of 0.5 skips 240. A negative atFrame asks for no such correction.
        if (s.atFrame >= 0 && s.atFrame < now)
            v.pos += static_cast<double>(now - s.atFrame) * v.step;
        const auto length = static_cast<double>(s.sound->frames());
        if (v.loop && v.pos >= length) v.pos = std::isfinite(v.pos) ? std::fmod(v.pos, length) : 0;
        // A voice that starts past its end still takes a slot, so takeEnded reports its end like
        // that of any other.
        v.state = v.pos < length ? State::Playing : State::Ended;
        ++used_;
        return makeId(i, v.generation);
    }
    return 0;
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) {
        // Goes straight to Free, so takeEnded does not report a stopped voice, even one that had
        // ended but was not yet collected.
        v->state = State::Free;
        --used_;
        v->cursor.reset();
        v->sound.reset();
    }
}

void Mixer::setGain(VoiceId id, float gain) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->gain = gain;
}

void Mixer::setRate(VoiceId id, double rate) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) {
        v->rate = rate;
        v->step = stepFor(*v);
    }
}

void Mixer::setLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->loop = loop;
}

bool Mixer::playing(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v && v->state == State::Playing;
}

int Mixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(
        voices_.begin(), voices_.end(), [](const Voice& v) { return v.state == State::Playing; }));
}

void Mixer::takeEnded(std::vector<VoiceId>& ended) {
    ended.clear();
    // Both lists live outside the locked block, so freeing sounds and cursors does not keep mix
    // waiting for the mutex.
    std::vector<std::shared_ptr<const SoundData>> released;
    std::vector<std::unique_ptr<SampleCursor>> cursors;
    {
        std::lock_guard lock(mutex_);
        for (int i = 0; i < kMaxVoices; ++i) {
            Voice& v = voices_[i];
            if (v.state != State::Ended) continue;
            ended.push_back(makeId(i, v.generation));
            cursors.push_back(std::move(v.cursor));
            released.push_back(std::move(v.sound));
            v.state = State::Free;
            --used_;
        }
    }
    // Cursors first, then the last reference to a sound may go, outside the lock.
    cursors.clear();
}

void Mixer::mix(float* out, int frames) {
    // Voices add onto the buffer, so it has to start silent; a suspended mixer leaves it that way.
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    std::lock_guard lock(mutex_);
    if (suspended_) return;
    for (Voice& v : voices_)
        if (v.state == State::Playing) mixVoice(v, out, frames, master_);
    // Advanced under the lock, after the voices, so start sees the clock and the positions at the
    // same block boundary. It moves on even when nothing plays.
    frames_.fetch_add(frames, std::memory_order_acq_rel);
}

template <class Read>
void Mixer::mixFrames(Voice& v, Read read, float* out, int frames, float master) {
    const SoundData& s = *v.sound;
    const auto length = static_cast<int64_t>(s.frames());
    // A NaN or infinite gain would make NaN of silent samples, and of the whole mix with them.
    float gain = v.gain * master;
    if (!std::isfinite(gain)) gain = 0;
    for (int i = 0; i < frames; ++i) {
        const auto a = static_cast<int64_t>(v.pos);
        const auto frac = static_cast<float>(v.pos - static_cast<double>(a));
        float l = 0;
        float r = 0;
        read(a, l, r);
        // Linear interpolation: at position 2.25, frames of 0.4 and 0.8 give 0.4 + 0.4 * 0.25 =
        // 0.5. A whole position needs no second read.
        if (frac > 0) {
            // The next frame wraps to the start when looping, so the seam is continuous.
            const int64_t b = a + 1 < length ? a + 1 : (v.loop ? 0 : a);
            float bl = 0;
            float br = 0;
            read(b, bl, br);
            l += (bl - l) * frac;
            r += (br - r) * frac;
        }
        out[2 * i] += l * gain;
        out[2 * i + 1] += r * gain;
        v.pos += v.step;
        if (v.pos >= static_cast<double>(length)) {
            if (!v.loop) {
                v.state = State::Ended;
                return;
            }
            // A step may be longer than the sound, so one subtraction would not do: with length
            // 10, 9 + 25 = 34 wraps to 4. The fraction is kept, which holds the loop in time.
            v.pos = std::fmod(v.pos, static_cast<double>(length));
        }
    }
}

void Mixer::mixVoice(Voice& v, float* out, int frames, float master) {
    const SoundData& s = *v.sound;
    const int ch = s.channels;
    // Mono plays its one channel on both sides; of more than two channels, the first two are
    // heard.
    const int right = ch > 1 ? 1 : 0;
    if (v.cursor) {
        SampleCursor& cursor = *v.cursor;
        mixFrames(
            v,
            [&](int64_t i, float& l, float& r) {
                const int16_t* f = cursor.frame(static_cast<std::size_t>(i));
                l = sampleValue(f[0]);
                r = sampleValue(f[right]);
            },
            out, frames, master);
        return;
    }
    const auto length = static_cast<int64_t>(s.frames());
    // Everything this block can read, one frame of interpolation included; a looping voice
    // that wraps reads from the start, so the whole sound.
    const double reach = std::max(v.pos, v.pos + static_cast<double>(frames) * v.step) + 2;
    s.need(reach >= static_cast<double>(length) ? static_cast<std::size_t>(length)
                                                : static_cast<std::size_t>(reach));
    // Generic over the sample type, so the sampleValue overload picks the scaling for each buffer.
    auto reader = [&](const auto* data) {
        return [data, ch, right](int64_t i, float& l, float& r) {
            const auto* f = data + i * ch;
            l = sampleValue(f[0]);
            r = sampleValue(f[right]);
        };
    };
    if (s.stream)
        mixFrames(v, reader(s.stream->data()), out, frames, master);
    else
        mixFrames(v, reader(s.samples.data()), out, frames, master);
}

} // namespace mogu
