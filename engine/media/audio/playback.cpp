#include "engine/media/audio/playback.h"

#include "engine/core/event.h"
#include "engine/media/audio/audio_context.h"

#include <algorithm>
#include <cmath>

namespace mogu {

struct Playback::State {
    // Null for an inert handle; holds null once the context is gone, and the handle then
    // keeps its settings but plays nothing.
    std::shared_ptr<AudioContext*> home;
    std::shared_ptr<const SoundData> sound;
    VoiceId voice = 0;
    // The context's wait while playing without a voice; 0 when not waiting.
    AudioContext::WaitId wait = 0;
    bool paused = false;
    double speed = 1;
    double detune = 0;
    double volume = 1;
    bool loop = false;
    // While playing, the position is anchorPos at context time anchorTime, moving at rate().
    double anchorPos = 0;
    double anchorTime = 0;
    // While paused (or waiting for the sound), the position to resume from.
    double pausedPos = 0;
    Event end;

    AudioContext* ctx() const { return home ? *home : nullptr; }
    // The mixer playing this playback's voice, when it has one.
    Mixer* voiceMixer() const {
        AudioContext* c = ctx();
        return c && voice != 0 ? &c->mixer() : nullptr;
    }
    // The position moves as the mixer moves the voice.
    double rate() const {
        return Mixer::movingRate(std::max(0.0, speed) * std::exp2(detune / 1200.0));
    }
    double duration() const { return sound ? sound->duration() : 0.0; }
    double positionAt(double now) const { return anchorPos + (now - anchorTime) * rate(); }
    double rawPosition() const {
        const AudioContext* c = ctx();
        return paused || !c ? pausedPos : positionAt(c->currentTime());
    }
    // A looping playback wraps; any other one stops at the end.
    double position() const {
        if (!sound) return 0;
        const double t = rawPosition();
        const double d = duration();
        if (d <= 0) return 0;
        return loop ? std::fmod(t, d) : std::min(t, d);
    }
};

Playback::Playback() : state_(std::make_shared<State>()) {}

Playback::Playback(AudioContext& ctx, const PlayOptions& o) : Playback() {
    State& s = *state_;
    s.home = ctx.self();
    s.loop = o.loop;
    s.volume = o.volume; // the option is applied as given, negative included
    s.speed = o.speed;
    s.detune = o.detune;
    s.paused = o.paused;
    // A playback made paused starts from the beginning when first resumed.
    s.pausedPos = o.paused ? 0 : std::max(0.0, o.seek);
}

void Playback::startVoice(const std::shared_ptr<State>& s, double offset) {
    AudioContext* ctx = s->ctx();
    if (!ctx) return;
    Mixer& mixer = ctx->mixer();
    const int64_t frame = mixer.frame();
    s->anchorPos = offset;
    s->anchorTime = static_cast<double>(frame) / mixer.rate();
    if (takeVoice(s, offset, frame) || !ctx->voicesFull() || s->duration() <= 0) return;
    // Runs on from the anchor without a voice; the context holds it, as it would a voice's
    // end action.
    s->wait = ctx->wait([s](bool voiceFree) { return retry(s, voiceFree); });
}

bool Playback::takeVoice(const std::shared_ptr<State>& s, double offset, int64_t frame) {
    VoiceStart v;
    v.sound = s->sound;
    v.offset = offset;
    v.rate = s->rate();
    v.gain = static_cast<float>(s->volume);
    v.loop = s->loop;
    v.atFrame = frame;
    // The context holds this action, and through it the playback, until the voice ends.
    AudioContext* ctx = s->ctx();
    if (!ctx) return false;
    s->voice = ctx->start(v, [s] {
        s->voice = 0;
        s->end.trigger();
    });
    return s->voice != 0;
}

bool Playback::retry(const std::shared_ptr<State>& s, bool voiceFree) {
    // Only the context runs this; without one there is nothing to wait for.
    AudioContext* ctx = s->ctx();
    if (!ctx) return true;
    Mixer& mixer = ctx->mixer();
    const int64_t frame = mixer.frame();
    const double now = static_cast<double>(frame) / mixer.rate();
    const double t = s->positionAt(now);
    const double d = s->duration();
    if (!s->loop && t >= d) {
        s->wait = 0;
        s->end.trigger();
        return true;
    }
    if (!voiceFree) return false;
    s->wait = 0;
    // Where a voice started earlier would be now; a voice that cannot be made stays silent.
    const double at = s->loop ? (std::isfinite(t) ? std::fmod(t, d) : 0.0) : t;
    s->anchorPos = at;
    s->anchorTime = now;
    takeVoice(s, at, frame);
    return true;
}

void Playback::stopVoice(State& s) {
    if (AudioContext* ctx = s.ctx()) {
        if (s.voice != 0) ctx->stop(s.voice);
        if (s.wait != 0) ctx->cancelWait(s.wait);
    }
    s.voice = 0;
    s.wait = 0;
}

void Playback::reanchor(State& s) {
    const AudioContext* ctx = s.ctx();
    if (s.paused || !s.sound || !ctx) return;
    s.anchorPos = s.position();
    s.anchorTime = ctx->currentTime();
}

void Playback::setSound(std::shared_ptr<const SoundData> sound) {
    State& s = *state_;
    if (!s.ctx() || s.sound || !sound) return;
    s.sound = std::move(sound);
    if (!s.paused) startVoice(state_, s.pausedPos);
}

bool Playback::paused() const {
    return state_->paused;
}

void Playback::setPaused(bool paused) {
    State& s = *state_;
    if (s.paused == paused) return;
    if (!s.sound) {
        s.paused = paused;
        return;
    }
    if (paused) {
        s.pausedPos = s.position();
        s.paused = true;
        stopVoice(s);
    } else {
        s.paused = false;
        startVoice(state_, s.pausedPos);
    }
}

void Playback::stop() {
    setPaused(true);
    seek(0);
}

void Playback::play(double time) {
    seek(time);
    setPaused(false);
}

void Playback::seek(double time) {
    State& s = *state_;
    if (!s.sound || time > s.duration()) return;
    time = std::max(0.0, time);
    stopVoice(s);
    if (s.paused)
        s.pausedPos = time;
    else
        startVoice(state_, time);
}

double Playback::speed() const {
    return state_->speed;
}

void Playback::setSpeed(double speed) {
    State& s = *state_;
    reanchor(s);
    s.speed = speed;
    if (Mixer* m = s.voiceMixer()) m->setRate(s.voice, s.rate());
}

double Playback::detune() const {
    return state_->detune;
}

void Playback::setDetune(double cents) {
    State& s = *state_;
    reanchor(s);
    s.detune = cents;
    if (Mixer* m = s.voiceMixer()) m->setRate(s.voice, s.rate());
}

double Playback::volume() const {
    return state_->volume;
}

void Playback::setVolume(double volume) {
    State& s = *state_;
    s.volume = std::max(0.0, volume);
    if (Mixer* m = s.voiceMixer()) m->setGain(s.voice, static_cast<float>(s.volume));
}

bool Playback::loop() const {
    return state_->loop;
}

void Playback::setLoop(bool loop) {
    State& s = *state_;
    reanchor(s);
    s.loop = loop;
    if (Mixer* m = s.voiceMixer()) m->setLoop(s.voice, loop);
}

double Playback::duration() const {
    return state_->duration();
}

double Playback::time() const {
    const double d = state_->duration();
    return d > 0 ? std::fmod(state_->position(), d) : 0.0;
}

EventController Playback::onEnd(std::function<void()> action) {
    return state_->end.add([action = std::move(action)](const Args&) { action(); });
}

} // namespace mogu
