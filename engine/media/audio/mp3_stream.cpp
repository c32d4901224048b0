#include "engine/media/audio/mp3_cursor.h"
#include "engine/media/audio/mp3_decoder.h"
#include "engine/media/audio/mpg123_handle.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace mogu {
namespace {

class Mp3Stream final : public SampleStream {
  public:
    // About 90 ms of sound: what a reader may wait for when it overtakes the decoding.
    static constexpr std::size_t kChunkFrames = 4096;

    explicit Mp3Stream(const std::vector<uint8_t>& bytes)
        : bytes_(bytes), file_{bytes_.data(), bytes_.size(), 0},
          h_(newMpg123(MPG123_ENC_SIGNED_16)) {
        const Mpg123Format f = openMpg123Memory(h_.get(), file_);
        rate_ = f.rate;
        channels_ = f.channels;
        frames_ = f.frames;
        // Not zeroed: pages are touched only as decoding reaches them.
        samples_.reset(new int16_t[frames_ * static_cast<std::size_t>(channels_)]);
        // The first chunk proves the data decodes at all.
        std::lock_guard lock(mutex_);
        decodeChunk();
        if (failed_) throw std::runtime_error("no MPEG audio frames found");
    }

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    std::size_t frames() const override { return frames_; }
    std::size_t decodedFrames() const override { return decoded_.load(std::memory_order_acquire); }
    const int16_t* data() const override { return samples_.get(); }

    void decodeTo(std::size_t end) override {
        end = std::min(end, frames_);
        if (decoded_.load(std::memory_order_acquire) >= end) return;
        std::lock_guard lock(mutex_);
        while (decoded_.load(std::memory_order_relaxed) < end)
            decodeChunk();
    }

  private:
    // Decodes the next chunk; holds `mutex_`. A stream that ends early or breaks is silent from
    // there on, as the length is already promised.
    void decodeChunk() {
        const std::size_t at = decoded_.load(std::memory_order_relaxed);
        const auto ch = static_cast<std::size_t>(channels_);
        const std::size_t want = std::min(kChunkFrames, frames_ - at);
        std::size_t got =
            readMpg123Frames(h_.get(), samples_.get() + at * ch, want, rate_, channels_);
        if (got < want) {
            failed_ = at + got == 0;
            std::fill(samples_.get() + (at + got) * ch, samples_.get() + frames_ * ch, int16_t{0});
            got = frames_ - at;
        }
        decoded_.store(at + got, std::memory_order_release);
        if (at + got == frames_) {
            // Done: the decoder and the file's bytes are no longer needed.
            h_.reset();
            file_ = {};
            bytes_ = {};
        }
    }

    // The file's bytes, kept until the decoding is done.
    std::vector<uint8_t> bytes_;
    Mpg123Memory file_;
    Mpg123Handle h_;
    int rate_ = 0;
    int channels_ = 0;
    std::size_t frames_ = 0;
    std::unique_ptr<int16_t[]> samples_;
    std::atomic<std::size_t> decoded_{0};
    bool failed_ = false;
    std::mutex mutex_;
};

} // namespace

SoundData openMp3(std::vector<uint8_t> bytes, std::size_t cursorsAbove) {
    auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    if (auto played = openMp3Cursors(shared, cursorsAbove)) return std::move(*played);
    const std::vector<uint8_t>& whole = *shared;
    std::shared_ptr<Mp3Stream> stream;
    try {
        stream = std::make_shared<Mp3Stream>(whole);
    } catch (const std::exception&) {
        // Whatever the stream cannot open, the whole decoding reports in its own words.
    }
    if (!stream || stream->rate() != kMixRate) return decodeMp3(whole);
    SoundData sound;
    sound.channels = stream->channels();
    sound.rate = stream->rate();
    sound.stream = std::move(stream);
    return sound;
}

void decodeRest(const SoundData& sound) {
    sound.need(sound.frames());
}

} // namespace mogu
