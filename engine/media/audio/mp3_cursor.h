#pragma once

#include "engine/media/audio/sound_data.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace mogu {

// A sound at the mix rate whose 16-bit samples would take more than `above` bytes, made to be
// decoded by each voice as it plays (`SoundData::source`) instead of held. Nothing when the
// bytes are shorter, at another rate, or do not decode.
std::optional<SoundData> openMp3Cursors(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                        std::size_t above);

} // namespace mogu
