#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace mogu {

// The rate the mixer runs at; decoded sounds are brought to it once, at decode time.
inline constexpr int kMixRate = 44100;

// Samples of known length still being decoded: readers ask for the frames they are about to
// read, and get them decoded on the spot when the background decoding has not reached them.
class SampleStream {
  public:
    virtual ~SampleStream() = default;
    virtual std::size_t frames() const = 0;
    // How many frames from the start are decoded so far.
    virtual std::size_t decodedFrames() const = 0;
    // Interleaved 16-bit samples of every frame, full scale 32768; only frames below a
    // `decodeTo` bound are valid. Half the memory of floats, and all an MP3 holds.
    virtual const int16_t* data() const = 0;
    // Returns once frames [0, end) are valid. Safe from any thread.
    virtual void decodeTo(std::size_t end) = 0;
};

// One voice's way through a sound decoded as it plays: only a short window of samples is held,
// decoded ahead as the voice moves on and from the start again when it goes back.
class SampleCursor {
  public:
    virtual ~SampleCursor() = default;
    // The interleaved 16-bit samples (full scale 32768) of frame `i`, below the sound's length;
    // valid until the next call. Audio thread: neither allocates nor frees.
    virtual const int16_t* frame(std::size_t i) = 0;
};

// A sound too long to hold decoded: each voice that plays it opens its own cursor.
class CursorSource {
  public:
    virtual ~CursorSource() = default;
    virtual std::size_t frames() const = 0;
    // A cursor at the start; allocates. Throws when the decoder cannot be set up.
    virtual std::unique_ptr<SampleCursor> cursor() const = 0;
};

// One decoded sound: interleaved float samples in -1..1 in `samples`; or, for a sound settled
// while decoding goes on, 16-bit ones in `stream`; or, for a long sound, none held at all but
// a `source` each voice decodes from as it plays.
struct SoundData {
    std::vector<float> samples;
    int channels = 1;
    int rate = kMixRate;
    std::shared_ptr<SampleStream> stream;
    std::shared_ptr<const CursorSource> source;

    std::size_t frames() const {
        if (stream) return stream->frames();
        if (source) return source->frames();
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double duration() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
    // Makes frames [0, end) readable through `data`.
    void need(std::size_t end) const {
        if (stream) stream->decodeTo(end);
    }
};

// One mono frame of silence at the mix rate: what a sound is before its data is known.
SoundData silentSound();

// The same sound at another sample rate, by linear interpolation.
SoundData resampled(SoundData sound, int rate);

} // namespace mogu
