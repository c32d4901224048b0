#pragma once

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

} // namespace mogu
