#pragma once

#include <string_view>

namespace mogu {

// The printable ASCII characters, space to tilde, in code order.
inline constexpr std::string_view ASCII_CHARS =
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

} // namespace mogu
