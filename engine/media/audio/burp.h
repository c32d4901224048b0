#pragma once

#include "engine/media/audio/sound_data.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace mogu {

// The engine's own short MP3, compiled in.
std::span<const uint8_t> burpMp3();

// Decodes the built-in sound. On failure writes "Failed to load burp: " and the error to
// `log` and gives the silent one-frame sound instead.
std::shared_ptr<const SoundData> loadBurp(std::span<const uint8_t> mp3,
                                          const std::function<void(std::string_view)>& log);

} // namespace mogu
