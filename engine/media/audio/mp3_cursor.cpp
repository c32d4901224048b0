#include "engine/media/audio/mp3_cursor.h"

#include "engine/media/audio/mpg123_handle.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace mogu {
namespace {

class Mp3Cursor final : public SampleCursor {
  public:
    // About 90 ms of sound: decoded at a time, as the voice reaches the end of the last.
    static constexpr std::size_t kWindowFrames = 4096;

    explicit Mp3Cursor(std::shared_ptr<const std::vector<uint8_t>> bytes)
        : bytes_(std::move(bytes)), file_{bytes_->data(), bytes_->size(), 0},
          h_(newMpg123(MPG123_ENC_SIGNED_16)) {
        // The exact length and a full frame index, as the whole decoding has them.
        const Mpg123Format f = openMpg123Memory(h_.get(), file_);
        if (f.channels > 2) throw std::runtime_error("no MPEG audio frames found");
        rate_ = f.rate;
        channels_ = f.channels;
        frames_ = f.frames;
        window_.resize(kWindowFrames * static_cast<std::size_t>(channels_));
    }

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return frames_; }
    // Whether the start decodes at all.
    bool decodes() {
        frame(0);
        return !failed_;
    }

    const int16_t* frame(std::size_t i) override {
        const auto ch = static_cast<std::size_t>(channels_);
        i = std::min(i, frames_ - 1);
        if (i >= start_ && i - start_ < count_) return window_.data() + (i - start_) * ch;
        // A looping voice reads the first frame beside the last one.
        if (i == 0 && headKnown_) return head_.data();
        if (i < start_) restart();
        while (i - start_ >= count_)
            advance();
        return window_.data() + (i - start_) * ch;
    }

  private:
    // Back to frame 0, the decoder as fresh as when it opened.
    void restart() {
        if (mpg123_seek(h_.get(), 0, SEEK_SET) < 0) broken_ = true;
        start_ = count_ = 0;
    }

    // The next window. Its first frame is the last one of the window before, so a voice that
    // reads frames a and a + 1 across the seam never sends the decoder back.
    void advance() {
        const auto ch = static_cast<std::size_t>(channels_);
        std::size_t kept = 0;
        if (count_ > 0) {
            std::copy_n(window_.data() + (count_ - 1) * ch, ch, window_.data());
            start_ += count_ - 1;
            kept = 1;
        }
        count_ = kept;
        const std::size_t want = std::min(kWindowFrames, frames_ - start_);
        if (!broken_ && count_ < want)
            count_ += readMpg123Frames(h_.get(), window_.data() + count_ * ch, want - count_, rate_,
                                       channels_);
        if (count_ < want) {
            // A stream that ends early or breaks is silent from there on: its length is
            // already promised.
            if (start_ + count_ == 0) failed_ = true;
            std::fill(window_.data() + count_ * ch, window_.data() + want * ch, int16_t{0});
            count_ = want;
        }
        if (start_ == 0 && !headKnown_) {
            std::copy_n(window_.data(), ch, head_.data());
            headKnown_ = true;
        }
    }

    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    Mpg123Memory file_;
    Mpg123Handle h_;
    int rate_ = 0;
    int channels_ = 0;
    std::size_t frames_ = 0;
    std::vector<int16_t> window_;
    std::size_t start_ = 0; // frame of window_[0]
    std::size_t count_ = 0; // frames held
    std::array<int16_t, 2> head_{};
    bool headKnown_ = false;
    bool failed_ = false;
    bool broken_ = false;
};

class Mp3Source final : public CursorSource {
  public:
    Mp3Source(std::shared_ptr<const std::vector<uint8_t>> bytes, std::size_t frames)
        : bytes_(std::move(bytes)), frames_(frames) {}
    std::size_t frames() const override { return frames_; }
    std::unique_ptr<SampleCursor> cursor() const override {
        return std::make_unique<Mp3Cursor>(bytes_);
    }

  private:
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    std::size_t frames_;
};

} // namespace

std::optional<SoundData> openMp3Cursors(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                        std::size_t above) {
    std::optional<Mp3Cursor> probe;
    try {
        probe.emplace(bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::size_t held = probe->frames() * static_cast<std::size_t>(probe->channels()) * 2;
    if (probe->rate() != kMixRate || held <= above || !probe->decodes()) return std::nullopt;
    SoundData sound;
    sound.channels = probe->channels();
    sound.rate = probe->rate();
    sound.source = std::make_shared<Mp3Source>(std::move(bytes), probe->frames());
    return sound;
}

} // namespace mogu
