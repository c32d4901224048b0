/*
 * Runs a table of key codes and modifier states through keyValue and compares each result with the
 * string expected for it. The cases cover named keys, modifier keys, letters, shifted digits and
 * punctuation, the keypad, and a key with no name of its own.
 */
#include "shell/common/sdl_keys.h"

#include <gtest/gtest.h>

using namespace mogu;

TEST(SdlKeys, KeyValuesFollowUiEventsNames) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        const char* value;
    };
    // Shift and Caps Lock cancel out on letters: z with Caps Lock gives "Z", and with Shift added
    // gives "z" again. Control leaves the letter as it is. Shifted digits and punctuation follow
    // the US layout, so 1 becomes "!".
    const Case cases[] = {
        {SDLK_RETURN, KMOD_NONE, "Enter"},
        {SDLK_KP_ENTER, KMOD_NONE, "Enter"},
        {SDLK_SPACE, KMOD_NONE, " "},
        {SDLK_SPACE, KMOD_LSHIFT, " "},
        {SDLK_LEFT, KMOD_NONE, "ArrowLeft"},
        {SDLK_RIGHT, KMOD_NONE, "ArrowRight"},
        {SDLK_UP, KMOD_NONE, "ArrowUp"},
        {SDLK_DOWN, KMOD_NONE, "ArrowDown"},
        {SDLK_F1, KMOD_NONE, "F1"},
        {SDLK_F10, KMOD_NONE, "F10"},
        {SDLK_F12, KMOD_NONE, "F12"},
        {SDLK_ESCAPE, KMOD_NONE, "Escape"},
        {SDLK_TAB, KMOD_NONE, "Tab"},
        {SDLK_BACKSPACE, KMOD_NONE, "Backspace"},
        {SDLK_LSHIFT, KMOD_LSHIFT, "Shift"},
        {SDLK_RSHIFT, KMOD_NONE, "Shift"},
        {SDLK_LCTRL, KMOD_NONE, "Control"},
        {SDLK_RALT, KMOD_NONE, "Alt"},
        {SDLK_a, KMOD_NONE, "a"},
        {SDLK_a, KMOD_RSHIFT, "A"},
        {SDLK_z, KMOD_CAPS, "Z"},
        {SDLK_z, KMOD_CAPS | KMOD_LSHIFT, "z"},
        {SDLK_a, KMOD_LCTRL, "a"},
        {SDLK_1, KMOD_NONE, "1"},
        {SDLK_1, KMOD_LSHIFT, "!"},
        {SDLK_0, KMOD_LSHIFT, ")"},
        {SDLK_SLASH, KMOD_LSHIFT, "?"},
        {SDLK_QUOTE, KMOD_LSHIFT, "\""},
        {SDLK_BACKQUOTE, KMOD_LSHIFT, "~"},
        {SDLK_MINUS, KMOD_NONE, "-"},
        {SDLK_KP_5, KMOD_NONE, "5"},
        {SDLK_VOLUMEUP, KMOD_NONE, "Unidentified"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyValue(c.key, c.mod), c.value) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    }
}
