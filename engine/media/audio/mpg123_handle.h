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
// Opens the decoder on `in`, which it reads from until it is closed or destroyed.
void openMpg123Memory(mpg123_handle* h, Mpg123Memory& in);

} // namespace mogu
