#pragma once

#include "engine/media/gfx/image_data.h"

#include <string>

namespace mogu {

// The engine's two built-in pictures, 231 x 131 each, drawn in code: a "KABOOM!" caption and
// a starburst, the parts of an explosion effect.
ImageData captionPicture();
ImageData burstPicture();

// A picture as a PNG data URL, so it loads like any other picture.
std::string pngDataURL(const ImageData& image);

} // namespace mogu
