#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The content type of a served file: its first bytes decide, its extension otherwise.
namespace mogu {

// The type recognised from the file's signature, or "" when none matches.
std::string_view sniffContentType(std::span<const std::uint8_t> bytes);

// The type given by the text after the last "." of `path`; "text/html" when nothing matches.
std::string_view contentTypeByExtension(std::string_view path);

// A ".svg" path skips sniffing; otherwise a sniffed type other than "text/plain" wins.
std::string_view contentTypeFor(std::string_view path, std::span<const std::uint8_t> body);

} // namespace mogu
