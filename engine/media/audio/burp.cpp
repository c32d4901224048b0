/*
 * Decodes the built-in sound, trading a decoder's std::exception for a log line and a silent
 * sound, so the caller still gets something it can play.
 */
#include "engine/media/audio/burp.h"

#include "engine/media/audio/mp3_decoder.h"

#include <exception>
#include <string>

namespace mogu {

std::shared_ptr<const SoundData> loadBurp(std::span<const uint8_t> mp3,
                                          const std::function<void(std::string_view)>& log) {
    try {
        return std::make_shared<const SoundData>(decodeMp3(mp3));
    } catch (const std::exception& e) {
        if (log) log(std::string("Failed to load burp: ") + e.what());
        return std::make_shared<const SoundData>(silentSound());
    }
}

} // namespace mogu
