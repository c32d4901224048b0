#pragma once

#include "engine/core/button_state.h"
#include "engine/core/event.h"
#include "engine/core/vec2.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mogu {

class Platform;
struct InputEvent;
struct FrameTiming;

// Key name of a UI Events key value: " " is "space", the arrows are "left", "right", "up",
// "down", anything else is the value in lower case ("Enter" -> "enter", "A" -> "a").
std::string keyName(const std::string& keyValue);
// "left", "middle", "right", "back", "forward" for buttons 0..4; nothing for the others.
std::optional<std::string> buttonName(int button);

// The area of the window the drawing surface is shown in, in window (logical) pixels.
struct ScreenViewport {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenViewport&) const = default;
};

// The input side of the app layer: platform input is queued as one-shot "input" handlers
// and takes effect at the next frame's dispatch, so a whole frame sees one input state.
class AppInput {
  public:
    using NameFn = std::function<void(const std::string&)>;
    using MoveFn = std::function<void(Vec2 pos, Vec2 delta)>;
    using ScrollFn = std::function<void(Vec2 delta)>;
    using Action = std::function<void()>;

    AppInput(Platform& platform, EventHandler& hub, FrameTiming& timing);
    ~AppInput();
    AppInput(const AppInput&) = delete;
    AppInput& operator=(const AppInput&) = delete;

    // Receives the message of an exception thrown by a handler that runs outside a frame.
    using ErrorSink = std::function<void(const std::string& message)>;
    void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

    // The platform's listener. Visibility acts at once; everything else is queued.
    void receive(const InputEvent& e);
    // Stops listening to the platform for good.
    void detach();

    // Frame dispatch: the queued input, then held keys and buttons.
    void dispatch();
    // End of frame: forget this frame's edges, characters and movement.
    void reset();

    // What `mousePos()` maps through: the viewport and the logical surface size.
    void setSurfaceMapping(ScreenViewport viewport, double width, double height);

    EventController onKeyPress(NameFn fn);
    EventController onKeyPress(const std::string& key, NameFn fn);
    EventController onKeyPressRepeat(NameFn fn);
    EventController onKeyPressRepeat(const std::string& key, NameFn fn);
    EventController onKeyDown(NameFn fn);
    EventController onKeyDown(const std::string& key, NameFn fn);
    EventController onKeyRelease(NameFn fn);
    EventController onKeyRelease(const std::string& key, NameFn fn);
    EventController onMousePress(NameFn fn);
    EventController onMousePress(const std::string& button, NameFn fn);
    EventController onMouseDown(NameFn fn);
    EventController onMouseDown(const std::string& button, NameFn fn);
    EventController onMouseRelease(NameFn fn);
    EventController onMouseRelease(const std::string& button, NameFn fn);
    EventController onMouseMove(MoveFn fn);
    EventController onCharInput(NameFn fn);
    EventController onScroll(ScrollFn fn);
    EventController onHide(Action fn);
    EventController onShow(Action fn);
    EventController onResize(Action fn);

    bool isKeyPressed() const { return !keys_.pressed.empty(); }
    bool isKeyPressed(const std::string& key) const { return keys_.pressed.has(key); }
    bool isKeyPressedRepeat() const { return !keys_.pressedRepeat.empty(); }
    bool isKeyPressedRepeat(const std::string& key) const { return keys_.pressedRepeat.has(key); }
    bool isKeyDown() const { return !keys_.down.empty(); }
    bool isKeyDown(const std::string& key) const { return keys_.down.has(key); }
    bool isKeyReleased() const { return !keys_.released.empty(); }
    bool isKeyReleased(const std::string& key) const { return keys_.released.has(key); }
    bool isMousePressed(const std::string& button = "left") const {
        return mouse_.pressed.has(button);
    }
    bool isMouseDown(const std::string& button = "left") const { return mouse_.down.has(button); }
    bool isMouseReleased(const std::string& button = "left") const {
        return mouse_.released.has(button);
    }
    bool isMouseMoved() const { return mouseMoved_; }
    // In drawing-surface pixels.
    Vec2 mousePos() const;
    Vec2 mouseDeltaPos() const { return mouseDelta_; }
    std::vector<std::string> charInputted() const { return chars_; }

    void setCursor(const std::string& keyword);
    const std::string& getCursor() const { return cursor_; }
    bool isFocused() const;

    const ButtonState& keyState() const { return keys_; }
    const ButtonState& mouseState() const { return mouse_; }

  private:
    EventController onName(const std::string& event, NameFn fn);
    EventController onName(const std::string& event, const std::string& name, NameFn fn);
    void queue(std::function<void()> fn);
    void keyDown(const std::string& key, bool repeat);
    // Raises an event outside the frame; a throwing handler goes to the error sink.
    void triggerNow(const std::string& event);

    Platform& platform_;
    EventHandler& hub_;
    FrameTiming& timing_;
    ButtonState keys_, mouse_;
    Vec2 mousePos_, mouseDelta_;
    bool mouseMoved_ = false;
    std::vector<std::string> chars_;
    std::string cursor_ = "default";
    ScreenViewport viewport_;
    double width_ = 0, height_ = 0;
    int lastWidth_ = 0, lastHeight_ = 0;
    bool attached_ = true;
    ErrorSink errorSink_;
};

} // namespace mogu
