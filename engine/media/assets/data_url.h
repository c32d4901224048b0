#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mogu {

// "data:" type "/" subtype ";base64," payload, where type and subtype are runs of letters,
// digits or underscores and the payload is not empty.
bool isDataURL(std::string_view s);

// The payload of a data URL as bytes; nothing when it is not valid base64.
std::optional<std::vector<uint8_t>> dataURLBytes(std::string_view url);

std::string base64Encode(std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

} // namespace mogu
