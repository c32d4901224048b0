#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mpg123.h>

namespace mogu {

struct Mpg123Deleter {
    void operator()(mpg123_handle* h) const;
};
using Mpg123Handle = std::unique_ptr<mpg123_handle, Mpg123Deleter>;

// A decoder set up for output in `encoding` (MPG123_ENC_FLOAT_32 or MPG123_ENC_SIGNED_16) at
// the file's own rate and channel count, not yet open.
Mpg123Handle newMpg123(int encoding = MPG123_ENC_FLOAT_32);
// Throws "Unable to decode audio data: " with the decoder's message unless rc is MPG123_OK.
void checkMpg123(int rc, mpg123_handle* h);

// Bytes in memory as a decoder's input, read and sought like a file, so that the decoder can
// scan the frame headers for the exact length. They must stay while the decoder reads.
struct Mpg123Memory {
    const uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
};
struct Mpg123Format {
    int rate = 0;
    int channels = 0;
    std::size_t frames = 0;
};
// Opens the decoder on `in` (read until the decoder is closed or destroyed) and scans it for
// the exact length and a full frame index. Throws "no MPEG audio frames found" when it holds
// none.
Mpg123Format openMpg123Memory(mpg123_handle* h, Mpg123Memory& in);

// Decodes up to `frames` frames of 16-bit samples into `out`. Stops early at the end of the
// stream, on an error, or where the rate or channel count would change from those given
// (lengths were counted at those). Returns the frames decoded.
std::size_t readMpg123Frames(mpg123_handle* h, int16_t* out, std::size_t frames, long rate,
                             int channels);

} // namespace mogu
