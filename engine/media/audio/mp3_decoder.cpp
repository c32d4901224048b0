#include "engine/media/audio/mp3_decoder.h"

#include <memory>
#include <mpg123.h>
#include <mutex>
#include <stdexcept>
#include <string>

namespace mogu {
namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

void check(int rc, mpg123_handle* h) {
    if (rc != MPG123_OK)
        throw std::runtime_error(std::string("Unable to decode audio data: ") +
                                 (h ? mpg123_strerror(h) : mpg123_plain_strerror(rc)));
}

Handle openDecoder() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int err = MPG123_OK;
    Handle h(mpg123_new(nullptr, &err));
    if (!h) check(err, nullptr);
    check(mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0), h.get());
    // Float output at whatever rate and channel count the file has.
    check(mpg123_format_none(h.get()), h.get());
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        check(mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32),
              h.get());
    check(mpg123_open_feed(h.get()), h.get());
    return h;
}

} // namespace

SoundData decodeMp3(std::span<const uint8_t> bytes) {
    Handle h = openDecoder();
    SoundData sound;
    sound.channels = 0;
    std::vector<unsigned char> chunk(64 * 1024);
    const unsigned char* in = bytes.data();
    size_t inSize = bytes.size();
    for (;;) {
        size_t done = 0;
        const int rc = mpg123_decode(h.get(), in, inSize, chunk.data(), chunk.size(), &done);
        in = nullptr;
        inSize = 0;
        if (done > 0) {
            const auto* f = reinterpret_cast<const float*>(chunk.data());
            sound.samples.insert(sound.samples.end(), f, f + done / sizeof(float));
        }
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            check(mpg123_getformat(h.get(), &rate, &channels, &encoding), h.get());
            if (sound.channels != 0 && (channels != sound.channels || rate != sound.rate))
                throw std::runtime_error("Unable to decode audio data: format changes mid-stream");
            sound.channels = channels;
            sound.rate = static_cast<int>(rate);
        } else if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) {
            break; // every byte was fed at once, so this is the end of the stream
        } else if (rc != MPG123_OK) {
            check(rc, h.get());
        }
    }
    if (sound.channels <= 0 || sound.frames() == 0)
        throw std::runtime_error("Unable to decode audio data: no MPEG audio frames found");
    return resampled(sound, kMixRate);
}

} // namespace mogu
