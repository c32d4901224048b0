#pragma once

#include <SDL.h>
#include <string>

namespace mogu {

// The UI Events key value of a key press: "Enter", " ", "ArrowLeft", "F1", "Shift", and for
// character keys the character typed ("a", with Shift "A"; "1", with Shift "!"). Shifted
// punctuation follows the US layout. Keys without a name give "Unidentified".
std::string keyValue(SDL_Keycode key, Uint16 mod);

} // namespace mogu
