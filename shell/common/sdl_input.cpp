/*
 * Translates SDL events into the engine's input records, appending to the caller's vector in the
 * order the events are passed in. Mouse, wheel, visibility and focus records depend on the event
 * alone. Key records also depend on the held-key map, which a press fills and the matching release
 * empties, so the caller has to pass the same map with every key event.
 */
#include "shell/common/sdl_input.h"

#include "shell/common/sdl_keys.h"

namespace mogu {

namespace {

// SDL numbers buttons from 1 (left, middle, right, X1, X2); records use 0..4.
int buttonNumber(Uint8 sdlButton) {
    // The right button is 3 in SDL and becomes 2, the value the context menu test below relies on.
    return static_cast<int>(sdlButton) - 1;
}

InputEvent record(InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

void appendWindowRecord(const SDL_WindowEvent& w, std::vector<InputEvent>& out) {
    using Kind = InputEvent::Kind;
    switch (w.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: {
        InputEvent e = record(Kind::Visibility);
        e.visible = w.event == SDL_WINDOWEVENT_SHOWN || w.event == SDL_WINDOWEVENT_RESTORED;
        out.push_back(e);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        InputEvent e = record(Kind::Focus);
        e.focused = w.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        out.push_back(e);
        break;
    }
    default:
        break;
    }
}

} // namespace

void appendInputRecords(const SDL_Event& event, std::vector<InputEvent>& out, HeldKeyValues& held) {
    using Kind = InputEvent::Kind;
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        InputEvent e = record(Kind::MouseMove);
        e.pos = {static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)};
        e.delta = {static_cast<double>(event.motion.xrel), static_cast<double>(event.motion.yrel)};
        out.push_back(e);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        InputEvent e = record(down ? Kind::MouseDown : Kind::MouseUp);
        e.button = buttonNumber(event.button.button);
        out.push_back(e);
        // The desktop asks for a context menu when the right button comes up.
        if (!down && e.button == 2) out.push_back(record(Kind::ContextMenu));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        InputEvent e = record(event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp);
        const SDL_Keysym& k = event.key.keysym;
        // Looked up before the map changes: the same iterator then supplies the value and is
        // erased on release. A key that is not in the map gets its value from the current
        // modifiers.
        const auto at = held.find(k.scancode);
        e.key = at != held.end() ? at->second : keyValue(k.sym, k.mod);
        e.repeat = event.type == SDL_KEYDOWN && event.key.repeat != 0;
        if (event.type == SDL_KEYDOWN) {
            // emplace leaves an existing entry alone, so auto-repeat keeps the value of the first
            // press even if Shift or Caps Lock has changed since.
            held.emplace(k.scancode, e.key);
        } else if (at != held.end()) {
            held.erase(at);
        }
        out.push_back(e);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // Web wheel deltas grow to the right and towards the user.
        const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        InputEvent e = record(Kind::Wheel);
        // One notch away from the user is preciseY 1 and gives a y delta of -100; with a flipped
        // direction the same number gives +100. Fractions from smooth wheels and touchpads are
        // kept.
        e.delta = {flip * event.wheel.preciseX * kWheelPixelsPerNotch,
                   -flip * event.wheel.preciseY * kWheelPixelsPerNotch};
        out.push_back(e);
        break;
    }
    case SDL_WINDOWEVENT:
        appendWindowRecord(event.window, out);
        break;
    default:
        break;
    }
}

} // namespace mogu
