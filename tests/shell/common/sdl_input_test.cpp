/*
 * Feeds hand-built SDL events to the translator and checks the input records it appends. One event
 * can give no record, one, or two, as a right button release does. Key events also depend on state
 * kept between calls, a map of the values held keys went down with, so the test of held keys
 * passes one map through its whole sequence while the others start afresh with each event.
 */
#include "shell/common/sdl_input.h"

#include <gtest/gtest.h>

using namespace mogu;
using Kind = InputEvent::Kind;

namespace {

// The map of held keys is new on each call, so a key-up translated here is named from its own
// event.
std::vector<InputEvent> recordsOf(const SDL_Event& e) {
    std::vector<InputEvent> out;
    HeldKeyValues held;
    appendInputRecords(e, out, held);
    return out;
}

// Fields not set here are zero. The scancode identifies the physical key; the keycode and
// modifiers decide what it reads as.
SDL_Event keyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod,
                   bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event buttonEvent(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    return e;
}

} // namespace

TEST(SdlInput, MouseMotionGivesOffsetAndMovement) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 120;
    e.motion.y = 45;
    e.motion.xrel = -3;
    e.motion.yrel = 7;
    const auto out = recordsOf(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::MouseMove);
    EXPECT_EQ(out[0].pos, Vec2(120, 45));
    EXPECT_EQ(out[0].delta, Vec2(-3, 7));
}

TEST(SdlInput, ButtonsAreNumberedFromZero) {
    // SDL counts buttons from 1 (left 1, middle 2, right 3), so each expected number is SDL's less
    // one.
    const Uint8 sdl[] = {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_X1,
                         SDL_BUTTON_X2};
    for (int i = 0; i < 5; ++i) {
        const auto down = recordsOf(buttonEvent(SDL_MOUSEBUTTONDOWN, sdl[i]));
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].kind, Kind::MouseDown);
        EXPECT_EQ(down[0].button, i);
        const auto up = recordsOf(buttonEvent(SDL_MOUSEBUTTONUP, sdl[i]));
        EXPECT_EQ(up[0].kind, Kind::MouseUp);
        EXPECT_EQ(up[0].button, i);
        // Releasing the right button asks for a context menu, after the release itself.
        ASSERT_EQ(up.size(), i == 2 ? 2u : 1u);
        if (i == 2) {
            EXPECT_EQ(up[1].kind, Kind::ContextMenu);
        }
    }
}

TEST(SdlInput, KeysCarryTheirValueAndRepeatFlag) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    e.key.keysym.mod = KMOD_LSHIFT;
    e.key.repeat = 1;
    auto out = recordsOf(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::KeyDown);
    EXPECT_EQ(out[0].key, "A");
    EXPECT_TRUE(out[0].repeat);
    // The event is reused with its repeat flag still 1, so the last check shows that a key-up
    // never reports a repeat.
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_RETURN;
    out = recordsOf(e);
    EXPECT_EQ(out[0].kind, Kind::KeyUp);
    EXPECT_EQ(out[0].key, "Enter");
    EXPECT_FALSE(out[0].repeat);
}

TEST(SdlInput, AKeyRepeatsAndComesUpWithTheValueItWentDownWith) {
    // Shift pressed or let go while "1" is held changes what SDL's events of "1" would read;
    // the release must still name the key that went down, or it stays held.
    struct Step {
        Uint32 type;
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
        bool repeat;
        const char* value;
    };
    // The first "1" goes down unshifted and is remembered as "1". Its repeat and its release
    // arrive with Shift held, which alone would read as "!", yet both must say "1". That release
    // forgets the key, so the later press under the right Shift is named "!", and keeps that name
    // although Shift is gone when it comes up.
    const Step steps[] = {
        {SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_1, KMOD_NONE, false, "1"},
        {SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, false, "Shift"},
        {SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT, true, "1"},
        {SDL_KEYUP, SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT, false, "1"},
        {SDL_KEYDOWN, SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_LSHIFT, false, "?"},
        {SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_NONE, false, "Shift"},
        {SDL_KEYUP, SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_NONE, false, "?"},
        // Released, a key is named afresh at its next press.
        {SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_1, KMOD_RSHIFT, false, "!"},
        {SDL_KEYUP, SDL_SCANCODE_1, SDLK_1, KMOD_NONE, false, "!"},
        // An up whose down was never seen (pressed before the window had the focus).
        {SDL_KEYUP, SDL_SCANCODE_2, SDLK_2, KMOD_NONE, false, "2"},
    };
    // Shared by all the steps, since each release needs what its press stored.
    HeldKeyValues held;
    int i = 0;
    for (const Step& s : steps) {
        std::vector<InputEvent> out;
        appendInputRecords(keyEvent(s.type, s.scancode, s.sym, s.mod, s.repeat), out, held);
        ASSERT_EQ(out.size(), 1u) << "step " << i;
        EXPECT_EQ(out[0].kind, s.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp) << "step " << i;
        EXPECT_EQ(out[0].key, s.value) << "step " << i;
        EXPECT_EQ(out[0].repeat, s.repeat) << "step " << i;
        ++i;
    }
    // Each press above has its release, and the lone release of "2" must leave no entry either.
    EXPECT_TRUE(held.empty());
}

TEST(SdlInput, WheelDeltasGrowRightAndTowardsTheUser) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = 0.5f;
    e.wheel.preciseY = -1; // one notch towards the user: scrolling down
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    auto out = recordsOf(e);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::Wheel);
    // One notch is 100 units: 0.5 gives 50 to the right. The vertical sign is turned round, so -1
    // gives +100.
    EXPECT_EQ(out[0].delta, Vec2(50, 100));
    // A flipped direction means SDL's values are already reversed, so the same numbers come out
    // with both signs changed.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_EQ(recordsOf(e)[0].delta, Vec2(-50, -100));
}

TEST(SdlInput, WindowStatesBecomeVisibilityAndFocus) {
    struct Case {
        Uint8 what;
        Kind kind;
        bool on;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_MINIMIZED, Kind::Visibility, false},
        {SDL_WINDOWEVENT_HIDDEN, Kind::Visibility, false},
        {SDL_WINDOWEVENT_RESTORED, Kind::Visibility, true},
        {SDL_WINDOWEVENT_SHOWN, Kind::Visibility, true},
        {SDL_WINDOWEVENT_FOCUS_GAINED, Kind::Focus, true},
        {SDL_WINDOWEVENT_FOCUS_LOST, Kind::Focus, false},
    };
    for (const Case& c : cases) {
        const auto out = recordsOf(windowEvent(c.what));
        ASSERT_EQ(out.size(), 1u) << int(c.what);
        EXPECT_EQ(out[0].kind, c.kind) << int(c.what);
        // Only the flag that belongs to the record's kind is read.
        EXPECT_EQ(c.kind == Kind::Focus ? out[0].focused : out[0].visible, c.on) << int(c.what);
    }
    // Window events with no bearing on visibility or focus, such as a move, add no record.
    EXPECT_TRUE(recordsOf(windowEvent(SDL_WINDOWEVENT_MOVED)).empty());
}
