/*
 * Wraps mpg123 in two ways of decoding. The memory path installs read and seek callbacks over a
 * byte buffer, scans it for its exact length, and then hands out 16-bit frames in whatever amounts
 * the caller asks for. The whole-file path feeds all bytes at once, drains float samples into one
 * growing vector and converts the result to the mix rate. Both start from a handle made by
 * newMpg123, and library failures in setup become exceptions through checkMpg123.
 */
#include "engine/media/audio/mp3_decoder.h"

#include "engine/media/audio/mpg123_handle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

namespace mogu {

void Mpg123Deleter::operator()(mpg123_handle* h) const {
    mpg123_delete(h);
}

// A null handle is allowed, for failures before one exists; the message then comes from the code
// alone.
void checkMpg123(int rc, mpg123_handle* h) {
    if (rc != MPG123_OK)
        throw std::runtime_error(std::string("Unable to decode audio data: ") +
                                 (h ? mpg123_strerror(h) : mpg123_plain_strerror(rc)));
}

namespace {

mpg123_ssize_t readMemory(void* handle, void* out, size_t size) {
    auto* f = static_cast<Mpg123Memory*>(handle);
    // Clamped to what is left, so at the end this returns 0, which the decoder takes as end of
    // file.
    const std::size_t n = std::min(size, f->size - f->pos);
    if (n > 0) std::memcpy(out, f->data + f->pos, n);
    f->pos += n;
    return static_cast<mpg123_ssize_t>(n);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
    auto* f = static_cast<Mpg123Memory*>(handle);
    const auto size = static_cast<off_t>(f->size);
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off_t>(f->pos)
                                            : size;
    const off_t to = base + offset;
    // Landing exactly on the size is valid and makes the next read return 0. A refused seek leaves
    // the position as it was.
    if (to < 0 || to > size) return -1;
    f->pos = static_cast<std::size_t>(to);
    return to;
}

} // namespace

Mpg123Format openMpg123Memory(mpg123_handle* h, Mpg123Memory& in) {
    // The callbacks must be in place before the handle is opened. The null cleanup callback leaves
    // the bytes to their owner.
    checkMpg123(mpg123_replace_reader_handle(h, readMemory, seekMemory, nullptr), h);
    checkMpg123(mpg123_open_handle(h, &in), h);
    checkMpg123(mpg123_scan(h), h);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    checkMpg123(mpg123_getformat(h, &rate, &channels, &encoding), h);
    const off_t length = mpg123_length(h);
    // A negative length is an error code, so it has to be refused before the cast to an unsigned
    // count.
    if (channels <= 0 || length <= 0) throw std::runtime_error("no MPEG audio frames found");
    return {static_cast<int>(rate), channels, static_cast<std::size_t>(length)};
}

std::size_t readMpg123Frames(mpg123_handle* h, int16_t* out, std::size_t frames, long rate,
                             int channels) {
    const auto ch = static_cast<std::size_t>(channels);
    std::size_t got = 0;
    int rc = MPG123_OK;
    while (got < frames && rc == MPG123_OK) {
        size_t bytes = 0;
        rc = mpg123_read(h, out + got * ch, (frames - got) * ch * sizeof(int16_t), &bytes);
        // Bytes become whole frames: 4096 bytes of stereo are 4096 / (2 * 2) = 1024 frames.
        got += bytes / (ch * sizeof(int16_t));
        if (rc == MPG123_NEW_FORMAT) {
            long newRate = 0;
            int newChannels = 0;
            int encoding = 0;
            mpg123_getformat(h, &newRate, &newChannels, &encoding);
            // The notice can also come when nothing relevant changed, and reading then goes on. A
            // real change ends the loop, keeping the frames already counted.
            rc = newRate == rate && newChannels == channels ? MPG123_OK : MPG123_ERR;
        } else if (rc == MPG123_OK && bytes == 0) {
            // Success without any bytes would otherwise repeat forever.
            rc = MPG123_DONE;
        }
    }
    return got;
}

Mpg123Handle newMpg123(int encoding) {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int err = MPG123_OK;
    Mpg123Handle h(mpg123_new(nullptr, &err));
    if (!h) checkMpg123(err, nullptr);
    checkMpg123(mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0), h.get());
    // The given output at whatever rate and channel count the file has.
    checkMpg123(mpg123_format_none(h.get()), h.get());
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        checkMpg123(mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, encoding),
                    h.get());
    return h;
}

SoundData decodeMp3(std::span<const uint8_t> bytes) {
    Mpg123Handle h = newMpg123();
    checkMpg123(mpg123_open_feed(h.get()), h.get());
    // Lets the decoder estimate the length from the first frame, so the samples are reserved
    // once instead of growing (every regrowth copies and touches fresh pages).
    mpg123_set_filesize(h.get(), static_cast<off_t>(bytes.size()));
    SoundData sound;
    // Zero marks that no format has been announced yet; the format check and the final test both
    // rely on it.
    sound.channels = 0;
    constexpr std::size_t kChunkFloats = 16 * 1024;
    const unsigned char* in = bytes.data();
    size_t inSize = bytes.size();
    for (;;) {
        // Decodes straight into the free tail of the samples.
        const std::size_t used = sound.samples.size();
        sound.samples.resize(used + kChunkFloats);
        size_t done = 0;
        const int rc = mpg123_decode(h.get(), in, inSize,
                                     reinterpret_cast<unsigned char*>(&sound.samples[used]),
                                     kChunkFloats * sizeof(float), &done);
        // Trims the tail to what was really written, often nothing when the call only announces a
        // format.
        sound.samples.resize(used + done / sizeof(float));
        in = nullptr;
        // The input goes in on the first call only; later calls pass none and drain what the
        // decoder has buffered.
        inSize = 0;
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            checkMpg123(mpg123_getformat(h.get(), &rate, &channels, &encoding), h.get());
            if (sound.channels != 0 && (channels != sound.channels || rate != sound.rate))
                throw std::runtime_error("Unable to decode audio data: format changes mid-stream");
            sound.channels = channels;
            sound.rate = static_cast<int>(rate);
            const off_t frames = mpg123_length(h.get());
            // The spare chunk leaves room for the oversized resize at the top of the loop. For
            // 44100 stereo frames this reserves (44100 + 2304) * 2 + 16384 = 109192 floats.
            if (frames > 0)
                sound.samples.reserve((static_cast<std::size_t>(frames) + 2 * 1152) *
                                          static_cast<std::size_t>(channels) +
                                      kChunkFloats);
        } else if (rc == MPG123_NEED_MORE || rc == MPG123_DONE) {
            break; // every byte was fed at once, so this is the end of the stream
        } else if (rc != MPG123_OK) {
            checkMpg123(rc, h.get());
        }
    }
    if (sound.channels <= 0 || sound.frames() == 0)
        throw std::runtime_error("Unable to decode audio data: no MPEG audio frames found");
    return resampled(std::move(sound), kMixRate);
}

} // namespace mogu
