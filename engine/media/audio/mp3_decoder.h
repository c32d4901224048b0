#pragma once

#include "engine/media/audio/sound_data.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mogu {

// Decodes a whole MP3 file to float samples at the mix rate. Throws std::runtime_error with
// a message when the bytes hold no decodable audio.
SoundData decodeMp3(std::span<const uint8_t> bytes);

// 16-bit samples above this many bytes (about 6 s of stereo) are not held: each voice decodes
// the sound as it plays.
inline constexpr std::size_t kCursorsAbove = 1 << 20;

// Opens an MP3 for playing while it decodes: its length is known from a scan of the frame
// headers and the first frames are decoded; the rest is decoded as readers ask for it
// (`SoundData::need`) or as `decodeRest` is called. A sound whose 16-bit samples would take
// more than `cursorsAbove` bytes holds none: voices decode it as they play
// (`SoundData::source`). A file not at the mix rate is decoded whole. Throws as `decodeMp3`
// does when the bytes hold no decodable audio.
SoundData openMp3(std::vector<uint8_t> bytes, std::size_t cursorsAbove = kCursorsAbove);
// Decodes whatever of a sound from `openMp3` is not decoded yet.
void decodeRest(const SoundData& sound);

} // namespace mogu
