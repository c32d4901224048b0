#pragma once

#include "engine/media/audio/sound_data.h"

#include <cstdint>
#include <span>

namespace mogu {

// Decodes a whole MP3 file to float samples at the mix rate. Throws std::runtime_error with
// a message when the bytes hold no decodable audio.
SoundData decodeMp3(std::span<const uint8_t> bytes);

} // namespace mogu
