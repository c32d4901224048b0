/*
 * Maps an SDL keycode and its modifier state to a key value string. Named keys are looked up in a
 * table first, then come function keys, letters and the remaining printable ASCII characters;
 * whatever is left is "Unidentified".
 */
#include "shell/common/sdl_keys.h"

#include <string_view>

namespace mogu {

namespace {

struct NamedKey {
    SDL_Keycode key;
    const char* value;
};

// Searched from the top before any other rule. Space and the keypad characters are here, so Shift
// does not change them; left and right modifiers share one value.
constexpr NamedKey kNamedKeys[] = {
    {SDLK_RETURN, "Enter"},
    {SDLK_RETURN2, "Enter"},
    {SDLK_KP_ENTER, "Enter"},
    {SDLK_SPACE, " "},
    {SDLK_LEFT, "ArrowLeft"},
    {SDLK_RIGHT, "ArrowRight"},
    {SDLK_UP, "ArrowUp"},
    {SDLK_DOWN, "ArrowDown"},
    {SDLK_ESCAPE, "Escape"},
    {SDLK_TAB, "Tab"},
    {SDLK_BACKSPACE, "Backspace"},
    {SDLK_DELETE, "Delete"},
    {SDLK_INSERT, "Insert"},
    {SDLK_HOME, "Home"},
    {SDLK_END, "End"},
    {SDLK_PAGEUP, "PageUp"},
    {SDLK_PAGEDOWN, "PageDown"},
    {SDLK_LSHIFT, "Shift"},
    {SDLK_RSHIFT, "Shift"},
    {SDLK_LCTRL, "Control"},
    {SDLK_RCTRL, "Control"},
    {SDLK_LALT, "Alt"},
    {SDLK_RALT, "Alt"},
    {SDLK_LGUI, "Meta"},
    {SDLK_RGUI, "Meta"},
    {SDLK_CAPSLOCK, "CapsLock"},
    {SDLK_NUMLOCKCLEAR, "NumLock"},
    {SDLK_SCROLLLOCK, "ScrollLock"},
    {SDLK_PAUSE, "Pause"},
    {SDLK_PRINTSCREEN, "PrintScreen"},
    {SDLK_APPLICATION, "ContextMenu"},
    {SDLK_MENU, "ContextMenu"},
    {SDLK_KP_DIVIDE, "/"},
    {SDLK_KP_MULTIPLY, "*"},
    {SDLK_KP_MINUS, "-"},
    {SDLK_KP_PLUS, "+"},
    {SDLK_KP_PERIOD, "."},
    {SDLK_KP_0, "0"},
    {SDLK_KP_1, "1"},
    {SDLK_KP_2, "2"},
    {SDLK_KP_3, "3"},
    {SDLK_KP_4, "4"},
    {SDLK_KP_5, "5"},
    {SDLK_KP_6, "6"},
    {SDLK_KP_7, "7"},
    {SDLK_KP_8, "8"},
    {SDLK_KP_9, "9"},
};

// Unshifted and shifted characters of the US layout's non-letter keys.
constexpr std::string_view kPlain = "1234567890-=[]\\;',./`";
// Must match kPlain in order and length, since an index found there is used here: ";" is at 15 and
// so is ":".
constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";

} // namespace

std::string keyValue(SDL_Keycode key, Uint16 mod) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key) return named.value;
    }
    // SDL's keycodes for F1 to F12 and for F13 to F24 are two separate runs, so each needs its own
    // base: SDLK_F13 + 2 gives 2 + 13, "F15".
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(key - SDLK_F1 + 1);
    if (key >= SDLK_F13 && key <= SDLK_F24) return "F" + std::to_string(key - SDLK_F13 + 13);

    const bool shift = (mod & KMOD_SHIFT) != 0;
    if (key >= 'a' && key <= 'z') {
        // Shift and Caps Lock cancel each other out: either one alone gives "A", both together
        // give "a".
        const bool upper = shift != ((mod & KMOD_CAPS) != 0);
        return std::string(1, static_cast<char>(upper ? key - 'a' + 'A' : key));
    }
    // Caps Lock plays no part here, as it affects letters alone.
    if (key > ' ' && key < 0x7f) {
        const char c = static_cast<char>(key);
        const size_t at = kPlain.find(c);
        return std::string(1, shift && at != std::string_view::npos ? kShifted[at] : c);
    }
    return "Unidentified";
}

} // namespace mogu
