#pragma once

#include "engine/media/audio/playback.h"

#include <optional>

namespace mogu::game {

// What outlives the scenes: the one copy of the menu music.
struct Session {
    std::optional<Playback> music;
};

} // namespace mogu::game
