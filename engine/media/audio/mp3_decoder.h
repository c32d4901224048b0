#pragma once

#include "engine/media/audio/sound_data.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mogu {

// Decodes a whole MP3 file to float samples at the mix rate. Throws std::runtime_error with
// a message when the bytes hold no decodable audio.
SoundData decodeMp3(std::span<const uint8_t> bytes);

// Opens an MP3 for playing while it decodes: its length is known from a scan of the frame
// headers and the first frames are decoded; the rest is decoded as readers ask for it
// (`SoundData::need`) or as `decodeRest` is called. A file not at the mix rate is decoded
// whole. Throws as `decodeMp3` does when the bytes hold no decodable audio.
SoundData openMp3(std::vector<uint8_t> bytes);
// Decodes whatever of a sound from `openMp3` is not decoded yet.
void decodeRest(const SoundData& sound);

} // namespace mogu
